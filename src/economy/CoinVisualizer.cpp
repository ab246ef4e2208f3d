/*
 * Launches coin flights and reports each flight's first landing. A flight stores its callback
 * under its id, then a coroutine sends idle images off one at a time, and each image hands the id
 * back to OnArrivedItem when it lands. The first landing removes the entry, so the flight's later
 * coins find nothing and change nothing.
 */
#include "economy/CoinVisualizer.h"

#include <utility>

#include "platform/engine/Time.h"
#include "platform/render/Camera.h"

void CoinVisualizer::Awake() {
    Register(*this);
}

void CoinVisualizer::OnDestroy() {
    Unregister(*this);
}

void CoinVisualizer::ShowCoin(const std::string& id, engine::Vec2 startWorldPos,
                              engine::RectTransform* targetWorldPos, int count,
                              std::function<void()> onArrived) {
    ShowCoinFromUI(id, WorldToHud(startWorldPos), targetWorldPos, count, std::move(onArrived));
}

void CoinVisualizer::ShowCoinFromUI(const std::string& id, engine::Vec2 uiPos,
                                    engine::RectTransform* targetWorldPos, int count,
                                    std::function<void()> onArrived) {
    // Leaving before the map is touched keeps an empty flight from storing an entry that no coin
    // would come to clear.
    if (count <= 0) return;
    _showCoinDic[id] = std::move(onArrived);
    StartCoroutine(Spawn(id, uiPos, engine::Ref<engine::RectTransform>(targetWorldPos), count));
}

engine::Vec2 CoinVisualizer::WorldToHud(engine::Vec2 world) const {
    const engine::Camera* camera = engine::Camera::main();
    // With no main camera the point passes through unconverted.
    if (!camera) return world;
    const engine::Vec2 screen = camera->WorldToScreen(world);
    const engine::Canvas* canvas = MyCanvas.Get();
    if (!canvas || canvas->renderMode == engine::Canvas::RenderMode::ScreenSpace) return screen;
    // A canvas placed in the world: its units are the world's, about its object.
    return canvas->transform().InverseTransformPoint(camera->ScreenToWorld(screen));
}

// The id is taken by value because the coroutine outlives the caller's string.
engine::Routine CoinVisualizer::Spawn(std::string id, engine::Vec2 start,
                                      engine::Ref<engine::RectTransform> target, int count) {
    // Each coin keeps its own slot from the flight's start, so frame steps never add up.
    const double begin = engine::Time::unscaledTime();
    for (int i = 1; i <= count; ++i) {
        // With SpawnDelay 0.1 and a begin of 10, coins are due at 10.1, 10.2 and 10.3; if a slow
        // frame releases the first at 10.15, the second is still due at 10.2.
        const double due = begin + static_cast<double>(SpawnDelay) * i;
        // The small slack stops rounding from holding a coin back one more frame when the clock
        // lands right on its slot.
        co_await engine::WaitUntil{[due] { return engine::Time::unscaledTime() >= due - 1e-6; }};
        CoinVisualizer_Coin* coin = FirstIdle();
        if (!coin) continue;
        coin->Active(id, start, target.Get(), CurveDepth, MoveDuration,
                     [self = engine::Ref<CoinVisualizer>(this)](const std::string& arrived) {
                         // A coin can land after this component is gone, so the reference is
                         // tested first.
                         if (self) self->OnArrivedItem(arrived);
                     });
    }
}

CoinVisualizer_Coin* CoinVisualizer::FirstIdle() const {
    for (const auto& coin : Coins) {
        if (coin && coin->IsIdle()) return coin.Get();
    }
    return nullptr;
}

void CoinVisualizer::OnArrivedItem(const std::string& id) {
    const auto it = _showCoinDic.find(id);
    if (it == _showCoinDic.end()) return;
    std::function<void()> onArrived = std::move(it->second);
    // Erased before the callback runs, so a callback that starts a new flight under the same id
    // keeps its new entry.
    _showCoinDic.erase(it);
    if (onArrived) onArrived();
}
