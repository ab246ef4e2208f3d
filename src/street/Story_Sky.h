#pragma once

#include <functional>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// The sky over the street. A sky cycle scatters the clouds inside their bounds, lets them drift
// rightwards for a while (a cloud that leaves the bounds comes back at the left one) and tells
// the sky's animator to change; the clouds rest outside a cycle.
class Story_Sky : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> Clouds;
    std::vector<float> CloudSpeeds;             // units per second, one per cloud during a cycle
    engine::Vec2 LimitX{-12, 12};               // left and right local x of the clouds
    engine::Vec2 LimitY{3, 5};                  // lower and upper local y
    engine::Vec2 Speeds{0.5f, 1.5f};            // slowest and fastest drift
    engine::Ref<engine::Animator> SkyAnimator;  // trigger "Change"; none is fine

    static constexpr float kCycleSeconds = 4.5f;

    // `end` runs when the cycle is over. A cycle asked for during another is refused.
    void StartCycle(std::function<void()> end);
    bool Cycling() const { return cycling_; }
    void Update() override;

    static void Describe(engine::Fields<Story_Sky>& f) {
        f.Field("Clouds", &Story_Sky::Clouds)
            .Field("LimitX", &Story_Sky::LimitX)
            .Field("LimitY", &Story_Sky::LimitY)
            .Field("Speeds", &Story_Sky::Speeds)
            .Field("SkyAnimator", &Story_Sky::SkyAnimator);
    }

private:
    void Scatter(std::size_t cloud, bool randomX);

    std::function<void()> end_;
    bool cycling_ = false;
};
