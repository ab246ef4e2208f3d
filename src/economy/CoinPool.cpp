#include "economy/CoinPool.h"

#include <algorithm>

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
    for (int i = 0; i < poolSize; ++i) {
        engine::GameObject* copy = world().Instantiate(original->gameObject(), &gameObject());
        if (!copy) break;
        copy->SetActive(false);
        if (Coin* coin = copy->GetComponent<Coin>()) coinQueue.emplace_back(coin);
    }
}

void CoinPool::OnDestroy() {
    if (instance == this) instance = nullptr;
}

Coin* CoinPool::GetObjFromPool(engine::Vec2 targetPos) {
    while (!coinQueue.empty()) {
        Coin* coin = coinQueue.front().Get();
        coinQueue.pop_front();
        if (!coin || coin->IsDestroyed()) continue;
        coin->transform().SetPosition(targetPos);
        coin->gameObject().SetActive(true);
        return coin;
    }
    return nullptr;
}

void CoinPool::ReturnObjToPool(Coin& coin) {
    coin.gameObject().SetActive(false);
    const bool queued = std::any_of(coinQueue.begin(), coinQueue.end(),
                                    [&](const engine::Ref<Coin>& c) { return c.Get() == &coin; });
    if (!queued) coinQueue.emplace_back(coin);
}
