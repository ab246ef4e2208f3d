#include "economy/PlayerWallet.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/MainManager.h"
#include "economy/CoinSystem.h"
#include "platform/engine/Log.h"

void PlayerWallet::Awake() { totalCoins = 0; }

void PlayerWallet::Start() {
    coinCircleSpawnPoses.clear();
    if (engine::GameObject* parent = coinCircleSpawnPosesParent.Get()) {
        for (const auto& child : parent->Children()) coinCircleSpawnPoses.emplace_back(child.get());
        parent->SetActive(false);
    }
}

std::int32_t PlayerWallet::IncreaseCoins(std::int32_t coinAmount) {
    // What reached the saved balance is what the round has earned: read back, not assumed.
    const std::int32_t before = CoinSystem::Coin();
    if (MainManager* main = MainManager::Instance()) main->AddCoin(coinAmount);
    const std::int64_t credited = static_cast<std::int64_t>(CoinSystem::Coin()) - before;
    const std::int32_t gained = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(credited, 0, std::max(coinAmount, 0)));
    if (gained != coinAmount) {
        engine::Log::Error("PlayerWallet: " + std::to_string(coinAmount) +
                           " coins earned, but the saved balance took " + std::to_string(gained));
    }
    if (gained == 0) return 0;
    auto add = [gained](std::int32_t& sum) {
        sum = static_cast<std::int32_t>(std::min<std::int64_t>(
            static_cast<std::int64_t>(sum) + gained, std::numeric_limits<std::int32_t>::max()));
    };
    add(totalCoins);
    add(roundIncome);
    OnCoinIncreased.Raise();
    return gained;
}

void PlayerWallet::ActivateCoinsInSphere() {
    engine::GameObject* parent = coinCircleSpawnPosesParent.Get();
    if (!parent) return;
    const engine::Vec2 p = coinSpawnPos ? coinSpawnPos->transform.position() : transform().position();
    parent->transform.SetPosition({p.x, p.y + 2});
    parent->SetActive(true);
    engine::Ref<engine::GameObject> circle(parent);
    Invoke(0.5f, [circle] {
        if (circle) circle->SetActive(false);
    });
}

void CoinText::Start() { UpdateCoinText(); }

void CoinText::OnEnable() {
    if (!playerWallet) return;
    listening_ = playerWallet;
    token_ = playerWallet->OnCoinIncreased.Add(*this, [this] { UpdateCoinText(); });
}

void CoinText::OnDisable() {
    if (listening_ && token_) listening_->OnCoinIncreased.Remove(token_);
    listening_ = nullptr;
    token_ = 0;
}

void CoinText::UpdateCoinText() {
    if (coinText) coinText->text = std::to_string(PlayerWallet::totalCoins);
}
