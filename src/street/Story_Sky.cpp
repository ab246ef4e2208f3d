/*
 * Runs a timed sky cycle: starting it gives the clouds random places and speeds, the per-frame
 * update moves them, and a delayed callback ends it. cycling_ turns away a second start and idles
 * the update between cycles. CloudSpeeds matches Clouds by index.
 */
#include "street/Story_Sky.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace {

constexpr auto kScenery = engine::Random::Stream::Scenery;

}  // namespace

void Story_Sky::Scatter(std::size_t cloud, bool randomX) {
    engine::GameObject* obj = Clouds[cloud].Get();
    if (!obj) return;
    engine::Vec2& p = obj->transform.localPosition;
    p.x = randomX ? engine::Random::Range(LimitX.x, LimitX.y, kScenery) : LimitX.x;
    p.y = engine::Random::Range(LimitY.x, LimitY.y, kScenery);
    CloudSpeeds[cloud] = engine::Random::Range(Speeds.x, Speeds.y, kScenery);
}

void Story_Sky::StartCycle(std::function<void()> end) {
    if (cycling_) {
        engine::Log::Info("Story_Sky: a sky cycle is already running");
        return;
    }
    cycling_ = true;
    CloudSpeeds.assign(Clouds.size(), 0);
    for (std::size_t i = 0; i < Clouds.size(); ++i) Scatter(i, true);
    end_ = std::move(end);
    if (engine::Animator* sky = SkyAnimator.Get()) sky->SetTrigger("Change");
    Invoke(kCycleSeconds, [this] {
        CloudSpeeds.clear();
        cycling_ = false;
        // end_ is emptied before the call, so the callback may start another cycle without losing
        // the new end function.
        if (auto end = std::exchange(end_, nullptr)) end();
    });
}

void Story_Sky::Update() {
    if (!cycling_) return;
    const float dt = engine::Time::deltaTime();
    for (std::size_t i = 0; i < Clouds.size() && i < CloudSpeeds.size(); ++i) {
        engine::GameObject* obj = Clouds[i].Get();
        if (!obj) continue;
        float& x = obj->transform.localPosition.x;
        x += CloudSpeeds[i] * dt;
        // A wrapped cloud lands exactly on LimitX.x, which this strict test accepts: with limits
        // -12 and 12, 12.01 becomes -12 and drifts on.
        if (x < LimitX.x || x > LimitX.y) Scatter(i, false);
    }
}
