/*
 * Restarts from angle zero on every enable and lets a coroutine set the angle each frame.
 */
#include "economy/CoinCircleRotator.h"

#include "platform/engine/Time.h"

void CoinCircleRotator::OnEnable() {
    transform().localRotation = 0;
    StartCoroutine(Turn());
}

engine::Routine CoinCircleRotator::Turn() {
    for (float elapsed = 0; elapsed < kSeconds; elapsed += engine::Time::deltaTime()) {
        const float f = elapsed / kSeconds;
        // At 0.1 s, f is 0.5 and the angle 178 * 0.25 = 44.5 degrees.
        transform().localRotation = kDegrees * f * f;
        co_await engine::NextFrame{};
    }
    transform().localRotation = kDegrees;
}
