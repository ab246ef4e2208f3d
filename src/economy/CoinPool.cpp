#include "economy/CoinPool.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

void CoinPool::Awake() {
    if (instance && instance != this) {
        world().Destroy(gameObject());
        return;
    }
    instance = this;
    const Coin* original = coinTemplate.Get();
    if (!original) {
        engine::Log::Error("CoinPool \"" + gameObject().Path() + "\": no coin template");
        return;
    }
    coinQueue.Fill(world(), original->gameObject(), &gameObject(), poolSize);
}

void CoinPool::OnDestroy() {
    if (instance == this) instance = nullptr;
}

Coin* CoinPool::GetObjFromPool(engine::Vec2 targetPos) {
    return coinQueue.Take(targetPos);
}

void CoinPool::ReturnObjToPool(Coin& coin) {
    coinQueue.Return(coin);
}
