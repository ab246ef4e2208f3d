/*
 * Walks a figure in a straight line along x. MoveTo fixes the start, end and duration, and Update
 * interpolates between them until the fraction reaches 1, then calls back once. A second MoveTo
 * during a walk starts from the current place and replaces the earlier callback, which is then
 * never run.
 */
#include "street/Actor.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void Actor::Awake() {
    const float size = engine::Random::Range(0.35f, 0.36f);
    transform().localScale = {size, size};
}

void Actor::MoveTo(float worldX, std::function<void()> endAction) {
    const float ratio = engine::Random::Range(0.8f, 1.5f);
    const float target = worldX + static_cast<float>(engine::Random::Range(-2, 2));
    const engine::Vec2 at = transform().position();
    engine::Vec2& scale = transform().localScale;
    const float size = std::abs(scale.x);
    // The sign of the x scale sets the facing; its size is kept.
    scale.x = target >= at.x ? size : -size;
    fromX_ = at.x;
    toX_ = target;
    elapsed_ = 0;
    // 6 units at speed 1 and ratio 1.5 take 4 seconds. A duration of 0 arrives on the next Update.
    duration_ = _speed > 0 ? std::abs(target - at.x) / (_speed * ratio) : 0;
    end_ = std::move(endAction);
    walking_ = true;
    if (engine::Animator* a = MyAnimator.Get()) {
        a->SetFloat("Ratio", ratio);
        a->SetBool("Walk", true);
    }
}

void Actor::Stop() {
    if (!walking_) return;
    walking_ = false;
    end_ = nullptr;
    if (engine::Animator* a = MyAnimator.Get()) a->SetBool("Walk", false);
}

void Actor::Update() {
    if (!walking_) return;
    elapsed_ += engine::Time::deltaTime();
    const float k = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    engine::Vec2 at = transform().position();
    at.x = fromX_ + (toX_ - fromX_) * k;
    transform().SetPosition(at);
    if (k < 1) return;
    walking_ = false;
    if (engine::Animator* a = MyAnimator.Get()) a->SetBool("Walk", false);
    // Moved out before the call, since the callback may start a new walk and set end_ again.
    std::function<void()> end = std::move(end_);
    end_ = nullptr;
    if (end) end();
}
