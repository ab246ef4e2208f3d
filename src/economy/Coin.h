#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Routine.h"

// A world coin of a wallet's burst: for a moment it chases its waypoint on the burst's circle,
// then it shoots to its final point, and once it has left every camera's view it goes back to
// the coin pool. It needs a sprite renderer on its own object, which is what tells it it has
// left the view.
class Coin : public engine::Component {
public:
    float circleSpeed = 3;  // fraction of the remaining distance per second
    bool shouldMoveInCircle = true;
    engine::Ref<engine::GameObject> circleTarget;
    engine::Vec2 finalTarget{};
    float delay = 0;  // seconds before the final move

    static constexpr float kCircleSeconds = 0.23f;
    static constexpr float kFinalMoveSeconds = 0.12f;

    void CircleTarget(engine::GameObject* target) { circleTarget = target; }
    void FinalTarget(engine::Vec2 target) { finalTarget = target; }
    void Delay(float seconds) { delay = seconds; }
    bool Started() const { return started_; }

    void OnEnable() override;
    void Update() override;
    void OnBecameInvisible() override;

    static void Describe(engine::Fields<Coin>& f) {
        f.Field("circleSpeed", &Coin::circleSpeed)
            .Field("shouldMoveInCircle", &Coin::shouldMoveInCircle);
    }

private:
    engine::Routine EndCircle();
    engine::Routine MoveToFinal(engine::Vec2 target, float duration);

    bool started_ = false;
};
