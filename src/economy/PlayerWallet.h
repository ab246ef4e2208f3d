#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Text.h"

// The wallet of one mini-game round: it adds up what the round earns and passes every gain on
// to the saved coin balance at once, so a round left early (or a killed game) keeps all it
// had earned. Only what the saved balance actually took counts as earned, so the round's
// display never shows coins the balance does not have.
class PlayerWallet : public engine::Component {
public:
    engine::Ref<engine::GameObject> coinSpawnPos;
    engine::Ref<engine::GameObject> coinCircleSpawnPosesParent;
    std::vector<engine::Ref<engine::GameObject>> coinCircleSpawnPoses;  // collected at start

    // Coins earned since the last wallet was created, shared by all wallets.
    static inline std::int32_t totalCoins = 0;
    std::int32_t roundIncome = 0;
    engine::Event<> OnCoinIncreased;

    void Awake() override;
    void Start() override;

    // Returns the amount credited: `coinAmount`, or less when the saved balance did not take
    // it all (a failed write, no coin keeper, the balance's limit). Only that much is counted.
    // A gain also plays the burst and flies a few coins from the spawn point to the HUD's coin
    // icon (each where its scene has the pieces: a coin pool, a coin visualizer).
    std::int32_t IncreaseCoins(std::int32_t coinAmount);
    // Six coins from the coin pool gather on the circle above the spawn point and shoot up out
    // of view. Without a circle of its own the wallet uses the pool's.
    void ActivateCoinsInSphere();

    static constexpr int kBurstCoins = 6;
    static constexpr int kBoardCoins = 3;
    static constexpr float kCircleRise = 2;    // the circle's centre above the spawn point
    static constexpr float kFinalRise = 8.3f;  // the coins' end above the circle's centre
    static constexpr float kCoinDelay = 0.07f;
    static constexpr float kCircleSeconds = 0.5f;

    static void Reset() { totalCoins = 0; }

    static void Describe(engine::Fields<PlayerWallet>& f) {
        f.Field("coinSpawnPos", &PlayerWallet::coinSpawnPos)
            .Field("coinCircleSpawnPosesParent", &PlayerWallet::coinCircleSpawnPosesParent)
            .Action("ActivateCoinsInSphere", &PlayerWallet::ActivateCoinsInSphere);
    }

private:
    // The burst's circle: the wallet's own, else the coin pool's.
    engine::GameObject* Circle() const;
    engine::Vec2 SpawnPoint() const;
    void FlyToCoinBoard();
};

// The round's coin display: totalCoins, renewed on each gain of its wallet.
class CoinText : public engine::Component {
public:
    engine::Ref<engine::Text> coinText;
    engine::Ref<PlayerWallet> playerWallet;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateCoinText();

    static void Describe(engine::Fields<CoinText>& f) {
        f.Field("coinText", &CoinText::coinText)
            .Field("playerWallet", &CoinText::playerWallet)
            .Action("UpdateCoinText", &CoinText::UpdateCoinText);
    }

private:
    engine::Ref<PlayerWallet> listening_;
    engine::EventToken token_ = 0;
};
