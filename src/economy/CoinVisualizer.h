#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Registered.h"
#include "economy/CoinVisualizer_Coin.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

// Coins flying from a point of the world (or of the HUD) to a target on the HUD, one after
// another from a fixed set of images. A flight's callback runs when its first coin arrives.
// The images belong to `MyCanvas`; they are taken in array order, and a coin of a flight that
// finds none idle is skipped.
class CoinVisualizer : public engine::Component, public Registered<CoinVisualizer> {
public:
    std::vector<engine::Ref<CoinVisualizer_Coin>> Coins;
    engine::Ref<engine::Canvas> MyCanvas;
    float CurveDepth = 0;
    float SpawnDelay = 0.1f;    // real seconds between two coins; the first leaves after one
    float MoveDuration = 0.5f;  // real seconds of one coin's flight

    void Awake() override;
    void OnDestroy() override;

    // One flight per id at a time: a second flight under an id that has not arrived yet
    // replaces its callback.
    void ShowCoin(const std::string& id, engine::Vec2 startWorldPos,
                  engine::RectTransform* targetWorldPos, int count,
                  std::function<void()> onArrived);
    void ShowCoinFromUI(const std::string& id, engine::Vec2 uiPos,
                        engine::RectTransform* targetWorldPos, int count,
                        std::function<void()> onArrived);
    void OnArrivedItem(const std::string& id);

    // A world point in the units of MyCanvas (through the main camera).
    engine::Vec2 WorldToHud(engine::Vec2 world) const;
    // Whether a flight under `id` is still waiting for its first coin.
    bool IsWaiting(const std::string& id) const { return _showCoinDic.contains(id); }

    static void Describe(engine::Fields<CoinVisualizer>& f) {
        f.Field("Coins", &CoinVisualizer::Coins)
            .Field("MyCanvas", &CoinVisualizer::MyCanvas)
            .Field("CurveDepth", &CoinVisualizer::CurveDepth)
            .Field("SpawnDelay", &CoinVisualizer::SpawnDelay)
            .Field("MoveDuration", &CoinVisualizer::MoveDuration);
    }

private:
    engine::Routine Spawn(std::string id, engine::Vec2 start,
                          engine::Ref<engine::RectTransform> target, int count);
    CoinVisualizer_Coin* FirstIdle() const;

    std::map<std::string, std::function<void()>> _showCoinDic;
};
