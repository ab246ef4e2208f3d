/*
 * Fills a queue with inactive copies of the coin template on waking, then passes each request to
 * take or return a coin to it.
 */
#include "economy/CoinPool.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

void CoinPool::Awake() {
    if (!Register(*this)) {
        world().Destroy(gameObject());
        // Leaves before Fill, so a duplicate pool makes no coins.
        return;
    }
    const Coin* original = coinTemplate.Get();
    if (!original) {
        engine::Log::Error("CoinPool \"" + gameObject().Path() + "\": no coin template");
        return;
    }
    coinQueue.Fill(world(), original->gameObject(), &gameObject(), poolSize);
}

void CoinPool::OnDestroy() {
    Unregister(*this);
}

Coin* CoinPool::GetObjFromPool(engine::Vec2 targetPos) {
    return coinQueue.Take(targetPos);
}

void CoinPool::ReturnObjToPool(Coin& coin) {
    coinQueue.Return(coin);
}
