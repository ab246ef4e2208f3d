#include "economy/Coin.h"

#include <algorithm>

#include "economy/CoinPool.h"
#include "platform/engine/Time.h"

void Coin::OnEnable() {
    // Routines die with the object's deactivation, so each showing starts its path afresh.
    shouldMoveInCircle = true;
    started_ = false;
    StartCoroutine(EndCircle());
}

engine::Routine Coin::EndCircle() {
    co_await engine::WaitForSeconds{kCircleSeconds};
    shouldMoveInCircle = false;
}

void Coin::Update() {
    if (shouldMoveInCircle) {
        if (const engine::GameObject* target = circleTarget.Get()) {
            const engine::Vec2 from = transform().position();
            const engine::Vec2 to = target->transform.position();
            const float t = std::min(circleSpeed * engine::Time::deltaTime(), 1.0f);
            transform().SetPosition(from + (to - from) * t);
        }
        return;
    }
    if (!started_) StartCoroutine(MoveToFinal(finalTarget, kFinalMoveSeconds));
}

engine::Routine Coin::MoveToFinal(engine::Vec2 target, float duration) {
    started_ = true;
    co_await engine::WaitForSeconds{delay};
    const engine::Vec2 start = transform().position();
    // Eased in by the square of the elapsed fraction, in game time.
    for (float elapsed = 0; elapsed < duration; elapsed += engine::Time::deltaTime()) {
        const float f = elapsed / duration;
        transform().SetPosition(start + (target - start) * (f * f));
        co_await engine::NextFrame{};
    }
    // Frames rarely land on the duration: the move always ends on its point.
    transform().SetPosition(target);
}

void Coin::OnBecameInvisible() {
    // A coin put away (or not yet out) also drops out of view; only a flying one goes back.
    if (!gameObject().activeInHierarchy()) return;
    if (CoinPool* pool = CoinPool::Instance()) pool->ReturnObjToPool(*this);
    shouldMoveInCircle = true;
    started_ = false;
}
