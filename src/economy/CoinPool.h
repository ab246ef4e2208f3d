#pragma once

#include "core/Registered.h"
#include "economy/Coin.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectPool.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// The idle world coins of the bursts: `poolSize` inactive copies of the template, made when
// the pool is created, handed out in queue order. An empty queue hands out none; the pool
// never grows. Only the first pool of the game counts; a second one removes its own object.
class CoinPool : public engine::Component, public Registered<CoinPool> {
public:
    engine::Ref<Coin> coinTemplate;
    int poolSize = 4;
    // The waypoints' parent for a wallet that has no circle of its own, so that a scene only
    // needs the pool for its bursts.
    engine::Ref<engine::GameObject> circle;

    void Awake() override;
    void OnDestroy() override;

    // The next idle coin, placed at `targetPos` and activated; nullptr when none is idle.
    Coin* GetObjFromPool(engine::Vec2 targetPos);
    // Puts the coin away at the end of the queue; a coin already there stays once.
    void ReturnObjToPool(Coin& coin);
    std::size_t IdleCount() const { return coinQueue.IdleCount(); }

    static void Describe(engine::Fields<CoinPool>& f) {
        f.Field("coinTemplate", &CoinPool::coinTemplate)
            .Field("poolSize", &CoinPool::poolSize)
            .Field("circle", &CoinPool::circle);
    }

private:
    engine::ObjectPool<Coin> coinQueue;
};
