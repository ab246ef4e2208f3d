/*
 * Polls three debug keys each frame and drives the coin flight and the balance boards through
 * CoinSystem; with NDEBUG defined, Update is empty.
 */
#include "economy/TestCoin.h"

#include "economy/CoinSystem.h"
#include "economy/CoinVisualizer.h"
#include "platform/input/Input.h"

void TestCoin::Update() {
#ifndef NDEBUG
    CoinSystem* coins = CoinSystem::Instance();
    if (engine::Input::GetKeyDown("M")) {
        CoinVisualizer* visualizer = CoinVisualizer::Instance();
        if (visualizer && coins) {
            // Falls back to this object when no test point is set.
            const engine::GameObject& from = testPoint ? *testPoint : gameObject();
            visualizer->ShowCoin("test", from.transform.position(), coins->GetWorldCoinPos(),
                                 kCoins, [] {
                                     // The callback runs later, so it looks the coin system up
                                     // again instead of keeping the earlier pointer.
                                     if (CoinSystem* keeper = CoinSystem::Instance())
                                         keeper->AddCoin(kCoins, false);
                                 });
        }
    }
    if (coins && engine::Input::GetKeyDown("Z"))
        coins->SetState(CoinSystem::VisibilityState::IsShowen);
    if (coins && engine::Input::GetKeyDown("X"))
        coins->SetState(CoinSystem::VisibilityState::IsHidden);
#endif
}
