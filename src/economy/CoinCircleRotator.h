#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Routine.h"

// Turns the burst's circle of waypoints half a turn each time it is shown, so the coins that
// chase the waypoints swirl: from 0 to 178 degrees in 0.2 s of game time, eased in by the
// square of the elapsed fraction.
class CoinCircleRotator : public engine::Component {
public:
    static constexpr float kDegrees = 178;
    static constexpr float kSeconds = 0.2f;

    void OnEnable() override;

    static void Describe(engine::Fields<CoinCircleRotator>&) {}

private:
    engine::Routine Turn();
};
