#include "economy/CoinSystem.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "core/UserData.h"
#include "economy/CurrencyShopHook.h"
#include "platform/engine/Time.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UiLayout.h"

namespace {

using Currency = CurrencyDB::CurrencyType;
using State = CoinSystem::VisibilityState;

const std::string kHud = "CoinHudScene/CoinHud";

class CoinSystemTest : public ::testing::Test {
protected:
    CoinSystemTest() {
        services::Analytics::Install(&analytics);
        CurrencyShopHook::Reset();
    }
    ~CoinSystemTest() override {
        CurrencyShopHook::Reset();
        services::Analytics::Install(nullptr);
    }

    void SetUp() override {
        ASSERT_TRUE(w.LoadFixture("CoinHudScene"));
        w.Frames(1);
        cs = CoinSystem::Instance();
        ASSERT_NE(cs, nullptr);
    }

    void Show() {
        cs->SetState(State::IsShowen);
        w.Frames(1);
    }

    // A stand-in shop that records the pages it is asked to open.
    void AddShop() {
        engine::GameObject& shop = w.world().CreateObject("Shop");
        CurrencyShopHook::Register(shop.AddComponent<engine::Text>(), [this](Currency page) {
            calls.push_back(page == Currency::Coin ? "shop:Coin" : "shop:Gem");
        });
    }

    std::vector<CoinSystem_AddNumber*> ShowingLabels() const {
        std::vector<CoinSystem_AddNumber*> out;
        for (const auto& label : cs->AddNumbers) {
            if (label && label->IsShowing()) out.push_back(label.Get());
        }
        return out;
    }

    std::string CoinText() const { return cs->CoinText->text; }
    std::string GemText() const { return cs->GemText->text; }
    bool SoundPlaying() const { return cs->Sfx->isPlaying(); }

    TestWorld w;
    services::MemoryAnalytics analytics;
    CoinSystem* cs = nullptr;
    std::vector<std::string> calls;
};

int ParseGrouped(std::string text) {
    std::erase(text, ',');
    return std::stoi(text);
}

TEST_F(CoinSystemTest, FreshProfileHasThousandCoinsAndNoGems) {
    EXPECT_EQ(CoinSystem::Coin(), 1000);
    EXPECT_EQ(CoinSystem::Gem(), 0);
    EXPECT_EQ(CoinText(), "1,000");
    EXPECT_EQ(GemText(), "0");
    EXPECT_EQ(cs->CurrentState(), State::IsHidden);
    cs->AddCoin(5, true);
    EXPECT_EQ(w.protectedStore.GetInt("-Coin", 0), 1005);
    cs->AddGem(2);
    EXPECT_EQ(w.protectedStore.GetInt("-Gem", 0), 2);
}

TEST_F(CoinSystemTest, BalancesAreReadFromTheStoreEveryTime) {
    w.protectedStore.SetInt("-Coin", 40);
    EXPECT_EQ(CoinSystem::Coin(), 40);
    bool ok = false;
    cs->UseCoin(40, false, [&](bool r) { ok = r; });
    EXPECT_TRUE(ok);
    EXPECT_EQ(w.protectedStore.GetInt("-Coin", -1), 0);
}

TEST_F(CoinSystemTest, SpendingExactlyTheBalanceSucceedsAndOneMoreFails) {
    struct Case {
        Currency currency;
        bool showStore;
        bool shopLoaded;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {Currency::Coin, false, false, {"false"}},
        {Currency::Coin, true, false, {"false"}},
        {Currency::Coin, false, true, {"false"}},
        {Currency::Coin, true, true, {"false", "shop:Coin"}},
        {Currency::Gem, true, true, {"false", "shop:Gem"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gem=" << (c.currency == Currency::Gem) << " showStore="
                                        << c.showStore << " shop=" << c.shopLoaded);
        CurrencyShopHook::Reset();
        if (c.shopLoaded) AddShop();
        CoinSystem::SetCoin(300);
        CoinSystem::SetGem(300);
        calls.clear();
        auto record = [this](bool r) { calls.push_back(r ? "true" : "false"); };
        auto use = [&](int32_t v) {
            if (c.currency == Currency::Coin)
                cs->UseCoin(v, c.showStore, record);
            else
                cs->UseGem(v, c.showStore, record);
        };
        auto balance = [&] {
            return c.currency == Currency::Coin ? CoinSystem::Coin() : CoinSystem::Gem();
        };
        use(300);
        EXPECT_EQ(calls, std::vector<std::string>{"true"});
        EXPECT_EQ(balance(), 0);
        calls.clear();
        use(1);
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(balance(), 0);
    }
}

TEST_F(CoinSystemTest, ShortageWithoutCallbackStillOpensTheShop) {
    AddShop();
    cs->UseCoin(1001, true, nullptr);
    EXPECT_EQ(calls, std::vector<std::string>{"shop:Coin"});
    EXPECT_EQ(CoinSystem::Coin(), 1000);
}

TEST_F(CoinSystemTest, NegativeSpendingIsRefused) {
    AddShop();
    int results = 0;
    bool result = true;
    cs->UseCoin(-50, true, [&](bool r) {
        ++results;
        result = r;
    });
    cs->UseGem(INT_MIN, true, [&](bool r) {
        ++results;
        result = result || r;
    });
    EXPECT_EQ(results, 2);
    EXPECT_FALSE(result);
    EXPECT_EQ(CoinSystem::Coin(), 1000);
    EXPECT_EQ(CoinSystem::Gem(), 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(w.ErrorLines(), 2);
}

TEST_F(CoinSystemTest, ADestroyedShopIsNotOpened) {
    AddShop();
    w.world().Destroy(*w.Find("Shop"));
    w.Frames(1);
    EXPECT_FALSE(CurrencyShopHook::HasShop());
    cs->UseCoin(5000, true, nullptr);
    cs->OnClickCoinBoard();
    EXPECT_TRUE(calls.empty());
}

TEST_F(CoinSystemTest, BoardsOpenTheirShopPage) {
    EXPECT_TRUE(w.Tap(kHud + "/Boards/CoinBoard"));  // no shop: nothing happens
    AddShop();
    EXPECT_TRUE(w.Tap(kHud + "/Boards/CoinBoard"));
    EXPECT_TRUE(w.Tap(kHud + "/Boards/GemBoard"));
    EXPECT_EQ(calls, (std::vector<std::string>{"shop:Coin", "shop:Gem"}));
    EXPECT_EQ(w.ErrorLines(), 0);
}

TEST_F(CoinSystemTest, ChangesOfOneKindMergeIntoOneLabelAndRestartTheCount) {
    Show();
    cs->AddCoin(100, false);
    w.Frames(6);
    const int shownMidway = ParseGrouped(CoinText());
    EXPECT_GT(shownMidway, 1000);
    EXPECT_LT(shownMidway, 1100);
    cs->AddCoin(100, false);

    auto labels = ShowingLabels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->MyText->text, "+200");
    // The label sits at the coin board's end point, where the board is now.
    const engine::Rect label = engine::UiLayout::RectOf(labels[0]->gameObject());
    const engine::Rect end = engine::UiLayout::RectOf(cs->CoinBoardEndTransform->gameObject());
    EXPECT_NEAR(label.x + label.width, end.x + end.width, 0.01);
    EXPECT_NEAR(label.y + label.height / 2, end.y + end.height / 2, 0.01);
    EXPECT_EQ(labels[0]->MyText->color.g, CoinSystem_AddNumber::kGainColor.g);
    ASSERT_EQ(cs->Lerps.size(), 1u);
    EXPECT_EQ(cs->Lerps[0].lerpStart, 1100);
    EXPECT_EQ(cs->Lerps[0].lerpTarget, 1200);
    w.Frames(1);
    EXPECT_GE(ParseGrouped(CoinText()), 1100);

    // A spending meanwhile gets a label of its own.
    cs->UseCoin(50, false, nullptr);
    labels = ShowingLabels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[1]->MyText->text, "-50");

    w.Seconds(2);
    EXPECT_TRUE(ShowingLabels().empty());
    EXPECT_EQ(CoinText(), "1,150");
    EXPECT_TRUE(cs->Lerps.empty());
    cs->AddCoin(7, false);
    labels = ShowingLabels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->MyText->text, "+7");
}

TEST_F(CoinSystemTest, AllLabelsBusyStillStoresAndCounts) {
    Show();
    cs->AddCoin(1, false);
    cs->UseCoin(1, false, nullptr);
    cs->AddGem(1);
    cs->UseGem(1, false, nullptr);
    ASSERT_EQ(ShowingLabels().size(), cs->AddNumbers.size());
    cs->AN_AC = nullptr;  // as if that label's kind had just ended
    cs->AddCoin(10, false);
    EXPECT_EQ(CoinSystem::Coin(), 1010);
    w.Seconds(1.1f);
    EXPECT_EQ(CoinText(), "1,010");
}

TEST_F(CoinSystemTest, ChangeOfZeroShowsZeroInRed) {
    Show();
    cs->AddCoin(0, false);
    auto labels = ShowingLabels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->MyText->text, "0");
    EXPECT_EQ(labels[0]->MyText->color.r, CoinSystem_AddNumber::kSpendColor.r);
    EXPECT_EQ(labels[0]->MyText->color.g, CoinSystem_AddNumber::kSpendColor.g);
}

TEST_F(CoinSystemTest, PausedGameShowsTheFinalNumberAtOnce) {
    Show();
    engine::Time::SetTimeScale(0);
    cs->AddCoin(250, false);
    EXPECT_EQ(CoinText(), "1,250");
    EXPECT_TRUE(cs->Lerps.empty());
    cs->UseGem(0, false, nullptr);
    EXPECT_EQ(GemText(), "0");
}

TEST_F(CoinSystemTest, CountTakesLerpDurationInRealTimeWhateverTheTimeScale) {
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        engine::Time::SetTimeScale(scale);
        Show();
        const int32_t target = CoinSystem::Coin() + 1000;
        cs->AddCoin(1000, false);
        w.Seconds(0.9f);
        EXPECT_LT(ParseGrouped(CoinText()), target);
        EXPECT_GT(ParseGrouped(CoinText()), target - 1000);
        w.Seconds(0.15f);
        EXPECT_EQ(ParseGrouped(CoinText()), target);
    }
}

TEST_F(CoinSystemTest, CountStartedBeforeAPauseStillFinishes) {
    Show();
    cs->AddCoin(1000, false);
    w.Frames(3);
    engine::Time::SetTimeScale(0);
    w.Seconds(1.1f);
    EXPECT_EQ(CoinText(), "2,000");
}

TEST_F(CoinSystemTest, HiddenBoardsTakeTheValueSilently) {
    ASSERT_FALSE(cs->IsVisible());
    cs->AddCoin(100, false);
    cs->UseGem(0, false, nullptr);
    EXPECT_FALSE(SoundPlaying());
    EXPECT_TRUE(ShowingLabels().empty());
    EXPECT_TRUE(cs->Lerps.empty());
    EXPECT_EQ(CoinText(), "1,100");

    cs->SetState(State::IsShowen);
    w.Seconds(0.5f);
    EXPECT_EQ(cs->BaseAnimator->CurrentState(), "Shown");
    EXPECT_EQ(CoinText(), "1,100");
}

TEST_F(CoinSystemTest, ShownChangesPlayTheSoundUnlessMuted) {
    struct Case {
        const char* name;
        void (*change)(CoinSystem&);
        bool sound;
    };
    const Case cases[] = {
        {"add coin", [](CoinSystem& c) { c.AddCoin(1, false); }, true},
        {"add coin muted", [](CoinSystem& c) { c.AddCoin(1, true); }, false},
        {"use coin", [](CoinSystem& c) { c.UseCoin(1, false, nullptr); }, true},
        {"add gem", [](CoinSystem& c) { c.AddGem(1); }, true},
        {"failed use", [](CoinSystem& c) { c.UseGem(1000000, false, nullptr); }, false},
    };
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cs->Sfx->Stop();
        c.change(*cs);
        EXPECT_EQ(SoundPlaying(), c.sound);
    }
}

TEST_F(CoinSystemTest, BoardTextAndWidthTarget) {
    struct Case {
        int32_t coin;
        float minSize, maxSize, letter;
        const char* text;
        float target;
    };
    const Case cases[] = {
        {1234567, 100, 400, 30, "1,234,567", 270},
        {1234567, 300, 400, 30, "1,234,567", 300},
        {1234567, 100, 200, 30, "1,234,567", 200},
        {1234567, 300, 200, 30, "1,234,567", 200},  // crossed bounds: the upper one wins
        {999, 10, 400, 30, "999", 90},
        {-1234, 10, 400, 30, "-1,234", 180},
        {INT_MIN, 10, 1000, 10, "-2,147,483,648", 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cs->BoardMinSize = c.minSize;
        cs->BoardMaxSize = c.maxSize;
        cs->EechLetterSize = c.letter;
        CoinSystem::SetCoin(c.coin);
        CoinSystem::SetGem(c.coin);
        cs->RefreshSizes();
        EXPECT_EQ(CoinText(), c.text);
        EXPECT_EQ(GemText(), c.text);
        EXPECT_FLOAT_EQ(cs->coinBoardTargetX, c.target);
        EXPECT_FLOAT_EQ(cs->gemBoardTargetX, c.target);
    }
    w.Seconds(2);
    EXPECT_NEAR(cs->CoinBoardTransform->sizeDelta.x, cs->coinBoardTargetX, 1.0f);
    EXPECT_NEAR(cs->GemBoardTransform->sizeDelta.x, cs->gemBoardTargetX, 1.0f);
}

TEST_F(CoinSystemTest, SumsSaturateAtTheLimits) {
    struct Case {
        int32_t before;
        int32_t add;
        int32_t after;
        int32_t reported;
    };
    const Case cases[] = {
        {INT_MAX - 5, 100, INT_MAX, 5},
        {INT_MAX, INT_MAX, INT_MAX, 0},
        {-10, INT_MIN, INT_MIN, INT_MIN + 10},
        {100, 23, 123, 23},
    };
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        analytics.Clear();
        CoinSystem::SetCoin(c.before);
        CoinSystem::SetGem(c.before);
        cs->AddCoin(c.add, false);
        cs->AddGem(c.add);
        EXPECT_EQ(CoinSystem::Coin(), c.after);
        EXPECT_EQ(CoinSystem::Gem(), c.after);
        ASSERT_EQ(analytics.resources.size(), 2u);
        EXPECT_EQ(analytics.resources[0].amount, c.reported);
        EXPECT_EQ(analytics.resources[1].amount, c.reported);
    }
    // Merged labels saturate too.
    w.Seconds(2);
    CoinSystem::SetCoin(0);
    cs->AddCoin(INT_MAX, false);
    CoinSystem::SetCoin(0);
    cs->AddCoin(INT_MAX, false);
    auto labels = ShowingLabels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->MyText->text, "+2,147,483,647");
    w.Seconds(2);
    EXPECT_EQ(CoinText(), "2,147,483,647");
}

TEST_F(CoinSystemTest, EveryGainReachesAnalyticsAndSpendingDoesNot) {
    cs->AddCoin(300, false);  // hidden
    Show();
    cs->AddCoin(20, true);
    cs->AddGem(7);
    cs->UseCoin(10, false, nullptr);
    cs->UseGem(1, false, nullptr);
    ASSERT_EQ(analytics.resources.size(), 3u);
    const int32_t amounts[] = {300, 20, 7};
    const char* currencies[] = {"Coin", "Coin", "Gem"};
    for (int i = 0; i < 3; ++i) {
        const services::ResourceEvent& e = analytics.resources[static_cast<std::size_t>(i)];
        EXPECT_EQ(e.flow, services::ResourceFlow::Source);
        EXPECT_EQ(e.currency, currencies[i]);
        EXPECT_EQ(e.amount, amounts[i]);
        EXPECT_EQ(e.itemType, "Reward");
        EXPECT_EQ(e.itemId, "none");
    }
}

class CoinCheckTest : public CoinSystemTest {};

TEST_F(CoinCheckTest, FirstStartWritesACheckThatFollowsEveryChange) {
    EXPECT_TRUE(w.protectedStore.HasKey("-CoinCheck"));
    EXPECT_TRUE(CoinSystem::IsCoinCheckValid());
    cs->AddCoin(10, false);
    cs->UseCoin(3, false, nullptr);
    CoinSystem::SetCoin(77);
    EXPECT_TRUE(CoinSystem::IsCoinCheckValid());
    // Gems carry no check; changing them leaves the coin check intact.
    cs->AddGem(4);
    EXPECT_TRUE(CoinSystem::IsCoinCheckValid());
}

TEST_F(CoinCheckTest, EditedBalanceIsDetectedAtStartAndCoinsAreKept) {
    w.protectedStore.SetInt("-Coin", 999999);
    EXPECT_FALSE(CoinSystem::IsCoinCheckValid());
    ASSERT_TRUE(w.LoadFixture("CoinHudScene"));
    w.Frames(1);
    EXPECT_EQ(w.Count("coin balance check failed"), 1);
    EXPECT_EQ(w.ErrorLines(), 1);
    EXPECT_EQ(CoinSystem::Coin(), 999999);
    // The next change seals the balance again.
    CoinSystem::Instance()->AddCoin(1, false);
    EXPECT_TRUE(CoinSystem::IsCoinCheckValid());
}

TEST_F(CoinCheckTest, CheckIsBoundToProfileAndInstallKey) {
    const std::string check = w.protectedStore.GetString("-CoinCheck", "");
    ASSERT_FALSE(check.empty());
    EXPECT_EQ(check.find("1000"), std::string::npos);

    // Same balance and check under another profile.
    UserData::LoadUser("other");
    CoinSystem::SetCoin(0);
    w.protectedStore.SetInt("other-Coin", 1000);
    w.protectedStore.SetString("other-CoinCheck", check);
    EXPECT_FALSE(CoinSystem::IsCoinCheckValid());
    UserData::LoadUser("");
    EXPECT_TRUE(CoinSystem::IsCoinCheckValid());

    // A replaced install key breaks every check.
    w.protectedStore.DeleteKey("CoinCheckKey");
    EXPECT_FALSE(CoinSystem::IsCoinCheckValid());
    w.protectedStore.SetString("CoinCheckKey", "not hex");
    EXPECT_FALSE(CoinSystem::IsCoinCheckValid());
    EXPECT_TRUE(w.Logged("stored key unreadable"));
    EXPECT_FALSE(w.Logged(w.protectedStore.GetString("CoinCheckKey", "")));
}

TEST(CoinCheckInstallTest, EachInstallHasItsOwnKey) {
    std::string first;
    {
        TestWorld w;
        CoinSystem::SetCoin(1000);
        first = w.protectedStore.GetString("-CoinCheck", "");
    }
    TestWorld w;
    CoinSystem::SetCoin(1000);
    const std::string second = w.protectedStore.GetString("-CoinCheck", "");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
}

}  // namespace
