/*
 * Checks that earned and spent currency agrees with what is stored. The wallet tests load a small
 * scene, add coins through PlayerWallet and compare four places: the returned credit, the round's
 * income, the label on screen and the balance in the protected store. The booster and currency
 * tests build their own world and call the tables directly, looking at stored counts, gems and the
 * outcome handed to the callback.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "core/SavedKeys.h"
#include "economy/BoosterDB.h"
#include "economy/CoinSystem.h"
#include "economy/CurrencyDB.h"
#include "economy/PlayerWallet.h"
#include "platform/ui/Text.h"

namespace {

using nlohmann::json;

// The main manager and the coin keeper, and a round's wallet with its coin display.
json Round() {
    return {{"objects",
             {{{"name", "Main"}, {"components", {{{"type", "MainManager"}}}}},
              {{"prefab", "prefabs/CoinHud.json"}, {"name", "CoinHud"}},
              {{"name", "Figure"}, {"components", {{{"type", "PlayerWallet"}}}}},
              {{"name", "Canvas"},
               {"components", {{{"type", "Canvas"}}}},
               {"children",
                {{{"name", "Coins"},
                  {"components",
                   {{{"type", "RectTransform"}},
                    {{"type", "Text"}},
                    {{"type", "CoinText"},
                     {"coinText", "Canvas/Coins"},
                     {"playerWallet", "Figure"}}}}}}}}}}};
}

class Wallet : public ::testing::Test {
protected:
    // The reference points into the scene just loaded; a test that loads the scene again fetches
    // the wallet anew.
    PlayerWallet& Load() {
        EXPECT_TRUE(w.LoadJson(Round()));
        w.Frames(1);
        return *w.Get<PlayerWallet>("Figure");
    }
    // Reads the protected store directly under the key's stored form, with a leading dash, and so
    // bypasses CoinSystem. A balance never written gives -1, which cannot be mistaken for an empty
    // one.
    int32_t Saved() {
        return w.protectedStore.GetInt(std::string("-") + std::string(SavedKeys::Coin), -1);
    }
    std::string Shown() { return w.Get<engine::Text>("Canvas/Coins")->text; }
    TestWorld w;
};

TEST_F(Wallet, EveryGainReachesTheSavedBalanceAtOnce) {
    PlayerWallet& wallet = Load();
    int raised = 0;
    wallet.OnCoinIncreased.Add([&] { ++raised; });
    EXPECT_EQ(Shown(), "0");
    // The saved balance starts at the default while the display starts at 0, as it counts earnings
    // only. Gains of 10, 20 and 30 bring the balance to the default plus 60 and the label to 60.
    int32_t expected = SavedKeys::CoinDefault;
    for (int32_t gain : {10, 20, 30}) {
        EXPECT_EQ(wallet.IncreaseCoins(gain), gain);
        expected += gain;
        EXPECT_EQ(Saved(), expected) << "written before the next gain can be lost";
    }
    EXPECT_EQ(wallet.roundIncome, 60);
    EXPECT_EQ(PlayerWallet::totalCoins, 60);
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(Shown(), "60");
}

TEST_F(Wallet, AGainWhoseWriteFailsIsNotShownAsEarned) {
    PlayerWallet& wallet = Load();
    wallet.IncreaseCoins(30);
    int raised = 0;
    wallet.OnCoinIncreased.Add([&] { ++raised; });
    // Writes fail only after a first gain of 30 has gone through, so the checks can tell an
    // unchanged state from an empty one.
    w.protectedStore.FailWrites(true);
    EXPECT_EQ(wallet.IncreaseCoins(30), 0);
    w.protectedStore.FailWrites(false);
    EXPECT_EQ(wallet.roundIncome, 30);
    EXPECT_EQ(Shown(), "30");
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(Saved(), SavedKeys::CoinDefault + 30) << "display and balance agree";
    EXPECT_TRUE(w.Logged("PlayerWallet: 30 coins earned, but the saved balance took 0"));
}

TEST_F(Wallet, AtTheBalancesLimitOnlyWhatWasCreditedCounts) {
    PlayerWallet& wallet = Load();
    // Leaves room for 10 more, so a gain of 30 is credited as 10; a plain sum would overflow the
    // 32-bit balance.
    CoinSystem::SetCoin(std::numeric_limits<int32_t>::max() - 10);
    EXPECT_EQ(wallet.IncreaseCoins(30), 10);
    EXPECT_EQ(wallet.roundIncome, 10);
}

TEST_F(Wallet, ANewWalletStartsTheSharedCountAgain) {
    Load().IncreaseCoins(20);
    // totalCoins is static and would keep its 20 across the load; the new wallet has to set it
    // back to 0.
    ASSERT_TRUE(w.LoadJson(Round()));
    w.Frames(1);
    EXPECT_EQ(PlayerWallet::totalCoins, 0);
    EXPECT_EQ(w.Get<PlayerWallet>("Figure")->roundIncome, 0);
    EXPECT_EQ(Shown(), "0");
}

TEST(BoosterDB, CountsAreStoredPerProfileAndTheFirstOfATypeIsUsed) {
    // No scene is loaded, but the world holds the protected store in which the counts are kept.
    TestWorld w;
    BoosterDB db;
    for (auto [name, type] : {std::pair{"DoubleCoin", BoosterDB::BoosterType::DoubleCoin},
                              std::pair{"Second", BoosterDB::BoosterType::DoubleCoin},
                              std::pair{"ExtraPatience", BoosterDB::BoosterType::ExtraPatience}}) {
        BoosterDB::Booster b;
        b.Name = name;
        b.Type = type;
        db.Boosters.push_back(b);
    }
    EXPECT_EQ(db.GetBooster(BoosterDB::BoosterType::DoubleCoin), &db.Boosters[0]);
    EXPECT_EQ(db.GetBooster(BoosterDB::BoosterType::ShowItemsInfo), nullptr);
    EXPECT_EQ(db.Boosters[0].Count(), 0) << "a fresh profile";
    // Two refusals with different causes: a booster that is in the table with a count of 0, and a
    // type that is not in the table.
    EXPECT_FALSE(db.UseBooster(BoosterDB::BoosterType::DoubleCoin));
    EXPECT_FALSE(db.UseBooster(BoosterDB::BoosterType::ShowItemsInfo));
    db.AddTestBoosters();
    // The key is built from the booster's name and not its type, so two boosters of one type keep
    // separate counts.
    EXPECT_EQ(w.protectedStore.GetInt("-Booster-DoubleCoin-Count", -1), 5);
    EXPECT_TRUE(db.UseBooster(BoosterDB::BoosterType::DoubleCoin));
    EXPECT_EQ(db.Boosters[0].Count(), 4);
    EXPECT_EQ(db.Boosters[1].Count(), 5) << "only the first of the type is spent";
}

TEST(BoosterDB, TheGamesTableLoadsEveryBooster) {
    TestWorld w;
    const BoosterDB& db = BoosterDB::Instance();
    ASSERT_EQ(db.Boosters.size(), 3u);
    for (const auto& b : db.Boosters) {
        // The enum's value indexes its table of names, so the two must keep the same order.
        EXPECT_EQ(b.Name,
                  engine::EnumNames<BoosterDB::BoosterType>::names[static_cast<int>(b.Type)])
            << "a booster's name is its type's";
    }
}

TEST(CurrencyDB, AChestIsPaidInGemsAndTheOutcomeIsPassedOn) {
    TestWorld w;
    ASSERT_TRUE(w.LoadFixture("CoinHudScene"));
    w.Frames(1);
    const CurrencyDB& db = CurrencyDB::Instance();
    ASSERT_FALSE(db.Chests.empty());
    const int32_t price = db.Chests[0].Price;
    CoinSystem::SetGem(price);
    std::vector<bool> results;
    auto record = [&](bool ok) { results.push_back(ok); };
    db.Buy(CurrencyDB::kChestType, 0, record);
    EXPECT_EQ(CoinSystem::Gem(), 0) << "priced at exactly the balance";
    // Three refusals follow: no gems left, an index one past the last chest, and a type that is
    // not the chest type. Each still calls back with false, so a caller gets its answer.
    db.Buy(CurrencyDB::kChestType, 0, record);
    db.Buy(CurrencyDB::kChestType, static_cast<int>(db.Chests.size()), record);
    db.Buy(1, 0, record);
    EXPECT_EQ(results, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(CoinSystem::Gem(), 0);
}

}  // namespace
