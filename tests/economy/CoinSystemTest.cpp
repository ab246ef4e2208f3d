/*
 * Checks the coin and gem balances from the store up to the HUD: what is kept, what the boards
 * show, and what the shop and analytics are told. The fixture installs a recording analytics
 * client, loads the HUD scene and takes the CoinSystem instance after one frame. Tests change
 * balances through CoinSystem or directly in the in-memory store, then step frames to follow the
 * counting numbers, the labels and the board widths. A change has to be stored before it is shown,
 * reported or confirmed, and several tests break that first step on purpose. One test swaps in a
 * real SQLite store to damage a row on disk.
 */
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
#include "platform/store/Preferences.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreTestSupport.h"
#include "platform/ui/UiLayout.h"

namespace {

using Currency = CurrencyDB::CurrencyType;
using State = CoinSystem::VisibilityState;

// Root of the object paths given to Tap; the boards' names are appended to it.
const std::string kHud = "CoinHudScene/CoinHud";

// The analytics client and the shop hook are global and outlive a test, so the constructor and
// destructor put both in a known state. A test that loads the scene again must fetch cs anew.
class CoinSystemTest : public ::testing::Test {
protected:
    CoinSystemTest() {
        services::Analytics::Install(&analytics);
        CurrencyShopHook::Reset();
    }
    ~CoinSystemTest() override {
        CurrencyShopHook::Reset();
        // The destructor body runs before the members are destroyed, so the global pointer is
        // cleared while the analytics object still exists.
        services::Analytics::Install(nullptr);
    }

    void SetUp() override {
        ASSERT_TRUE(w.LoadFixture("CoinHudScene"));
        w.Frames(1);
        cs = CoinSystem::Instance();
        ASSERT_NE(cs, nullptr);
    }

    // Labels, sound and counting need shown boards. Tests that skip this call work on hidden
    // boards, the state after loading.
    void Show() {
        cs->SetState(State::IsShowen);
        w.Frames(1);
    }

    // A stand-in shop that records the pages it is asked to open.
    void AddShop() {
        engine::GameObject& shop = w.world().CreateObject("Shop");
        // The Text component ties the registration to the shop object: once that object is
        // destroyed the hook reports no shop. The page is written to calls, the list that result
        // callbacks use too, so a test can check which came first.
        CurrencyShopHook::Register(shop.AddComponent<engine::Text>(), [this](Currency page) {
            calls.push_back(page == Currency::Coin ? "shop:Coin" : "shop:Gem");
        });
    }

    // Keeps the order of AddNumbers, so a second label in use is found at index 1.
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

// Takes a copy because the commas are erased in place: "1,100" becomes 1100. Text that is not a
// number makes stoi throw, which fails the test.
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
    // The default of 0 differs from the expected 1005, so a missing row cannot pass for a stored
    // one.
    EXPECT_EQ(w.protectedStore.GetInt("-Coin", 0), 1005);
    cs->AddGem(2);
    EXPECT_EQ(w.protectedStore.GetInt("-Gem", 0), 2);
}

// The first write goes past CoinSystem, so a balance cached at start would still read 1000 and
// fail here.
TEST_F(CoinSystemTest, BalancesAreReadFromTheStoreEveryTime) {
    w.protectedStore.SetInt("-Coin", 40);
    EXPECT_EQ(CoinSystem::Coin(), 40);
    bool ok = false;
    cs->UseCoin(40, false, [&](bool r) { ok = r; });
    EXPECT_TRUE(ok);
    // The default of -1 tells a stored zero from a row that was never written.
    EXPECT_EQ(w.protectedStore.GetInt("-Coin", -1), 0);
}

TEST_F(CoinSystemTest, SpendingExactlyTheBalanceSucceedsAndOneMoreFails) {
    // One shortage: what the caller asks for, whether a shop is registered, and the calls expected
    // in order. The result callback comes before the shop, and the shop opens only when it is both
    // wanted and present.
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
        // Shop objects made for earlier cases stay in the world, so the registration is dropped
        // here to give a case without a shop a true start.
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
        // Spends 300 of 300 and leaves 0, so the next use of 1 is the smallest possible shortage.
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
    // One coin more than the 1000 of a fresh profile. The null callback must be skipped without
    // also skipping the shop.
    cs->UseCoin(1001, true, nullptr);
    EXPECT_EQ(calls, std::vector<std::string>{"shop:Coin"});
    EXPECT_EQ(CoinSystem::Coin(), 1000);
}

// Without the refusal, spending -50 would add 50 coins, and INT_MIN has no positive counterpart in
// 32 bits. Each call still reports false once and logs one error line, but it is not a shortage,
// so the shop stays closed.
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
        // Keeps a true from the first call, so one wrong success in either call fails the check
        // below.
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
    // The destroyed object is gone after this frame, and nobody has to unregister the shop by
    // hand.
    w.Frames(1);
    EXPECT_FALSE(CurrencyShopHook::HasShop());
    cs->UseCoin(5000, true, nullptr);
    cs->OnClickCoinBoard();
    EXPECT_TRUE(calls.empty());
}

TEST_F(CoinSystemTest, BoardsOpenTheirShopPage) {
    // Tap reports that the board took the press, which is true with or without a shop.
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
    // Six frames into the count from 1000 to 1100, so the text lies strictly between the two.
    const int shownMidway = ParseGrouped(CoinText());
    EXPECT_GT(shownMidway, 1000);
    EXPECT_LT(shownMidway, 1100);
    cs->AddCoin(100, false);

    auto labels = ShowingLabels();
    ASSERT_EQ(labels.size(), 1u);
    // The second gain joins the label still showing: 100 + 100 gives +200.
    EXPECT_EQ(labels[0]->MyText->text, "+200");
    // The label sits at the coin board's end point, where the board is now.
    const engine::Rect label = engine::UiLayout::RectOf(labels[0]->gameObject());
    const engine::Rect end = engine::UiLayout::RectOf(cs->CoinBoardEndTransform->gameObject());
    // Compares the right edges and the vertical middles, so the label may grow to the left with
    // longer text.
    EXPECT_NEAR(label.x + label.width, end.x + end.width, 0.01);
    EXPECT_NEAR(label.y + label.height / 2, end.y + end.height / 2, 0.01);
    EXPECT_EQ(labels[0]->MyText->color.g, CoinSystem_AddNumber::kGainColor.g);
    ASSERT_EQ(cs->Lerps.size(), 1u);
    // The new count starts at the first one's target, 1100, and not at the number on screen. The
    // text may jump forward but ends on 1200, and there is still a single count for coins.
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
    // 1000 + 200 - 50 = 1150.
    EXPECT_EQ(CoinText(), "1,150");
    EXPECT_TRUE(cs->Lerps.empty());
    cs->AddCoin(7, false);
    labels = ShowingLabels();
    ASSERT_EQ(labels.size(), 1u);
    // The earlier label has ended, so its sum is forgotten and the gain starts at +7 instead of
    // +207.
    EXPECT_EQ(labels[0]->MyText->text, "+7");
}

// A gain and a spending in each currency make four kinds of change, which together take all the
// labels. The next coin gain then finds neither a label to join nor an idle one. It must still be
// stored and counted: 1000 + 1 - 1 + 10 = 1010.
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

// Zero carries no sign and takes the spending colour, so only a change above zero counts as a gain
// for the label.
TEST_F(CoinSystemTest, ChangeOfZeroShowsZeroInRed) {
    Show();
    cs->AddCoin(0, false);
    auto labels = ShowingLabels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->MyText->text, "0");
    EXPECT_EQ(labels[0]->MyText->color.r, CoinSystem_AddNumber::kSpendColor.r);
    EXPECT_EQ(labels[0]->MyText->color.g, CoinSystem_AddNumber::kSpendColor.g);
}

// With time stopped, a change skips the count and writes its end value directly, leaving nothing
// in Lerps. The gems go 0 + 7 - 2 = 5.
TEST_F(CoinSystemTest, PausedGameShowsTheFinalNumberAtOnce) {
    Show();
    engine::Time::SetTimeScale(0);
    cs->AddCoin(250, false);
    EXPECT_EQ(CoinText(), "1,250");
    EXPECT_TRUE(cs->Lerps.empty());
    cs->AddGem(7);
    cs->UseGem(2, false, nullptr);
    EXPECT_EQ(GemText(), "5");
    EXPECT_TRUE(cs->Lerps.empty());
}

TEST_F(CoinSystemTest, CountTakesLerpDurationInRealTimeWhateverTheTimeScale) {
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        engine::Time::SetTimeScale(scale);
        Show();
        const int32_t target = CoinSystem::Coin() + 1000;
        cs->AddCoin(1000, false);
        // The count takes about one second: at 0.9 s it is still on its way, and at 1.05 s it is
        // done. At half speed a count on scaled time would only be halfway by then.
        w.Seconds(0.9f);
        EXPECT_LT(ParseGrouped(CoinText()), target);
        EXPECT_GT(ParseGrouped(CoinText()), target - 1000);
        w.Seconds(0.15f);
        EXPECT_EQ(ParseGrouped(CoinText()), target);
    }
}

// Differs from a change made during the pause: this count is already running when time stops, and
// it must go on in real time up to 2,000.
TEST_F(CoinSystemTest, CountStartedBeforeAPauseStillFinishes) {
    Show();
    cs->AddCoin(1000, false);
    w.Frames(3);
    engine::Time::SetTimeScale(0);
    w.Seconds(1.1f);
    EXPECT_EQ(CoinText(), "2,000");
}

// A hidden board takes the new number at once, with no count, label or sound. Showing it
// afterwards must not replay the missed change, so the text is still 1,100 when the animation
// reaches Shown.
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
        // A plain function pointer is enough because the lambdas in the table capture nothing; the
        // system is passed in.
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
        // Silences the sound of the case before, which could otherwise still be playing and hide a
        // missing or unwanted start.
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
    // The target width is the number of characters, signs and commas included, times the letter
    // size, held between the bounds. "1,234,567" has 9 characters, so 9 * 30 = 270; a minimum of
    // 300 lifts it to 300 and a maximum of 200 cuts it to 200. The 14 characters of INT_MIN at
    // size 10 give 140.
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
        // Sets the texts and the targets at once, while the boards' real widths follow over the
        // next frames. That is why the sizes are compared only after two seconds.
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
    // Analytics gets what was really added, not what was asked: from INT_MAX - 5 a gain of 100
    // adds 5. At the limit the event is still sent, with an amount of 0.
    const Case cases[] = {
        {INT_MAX - 5, 100, INT_MAX, 5},
        {INT_MAX, INT_MAX, INT_MAX, 0},
        {100, 23, 123, 23},
    };
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        analytics.Clear();
        // Setting a balance directly reports nothing, so the two events counted below come from
        // the gains alone, coins first.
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
    // A negative gain is no gain: refused, with nothing kept or reported.
    analytics.Clear();
    CoinSystem::SetCoin(-10);
    CoinSystem::SetGem(-10);
    cs->AddCoin(INT_MIN, false);
    cs->AddGem(INT_MIN);
    EXPECT_EQ(CoinSystem::Coin(), -10);
    EXPECT_EQ(CoinSystem::Gem(), -10);
    EXPECT_TRUE(analytics.resources.empty());
    // Merged labels saturate too.
    w.Seconds(2);
    CoinSystem::SetCoin(0);
    cs->AddCoin(INT_MAX, false);
    // Back to zero so that the second gain is a full INT_MAX too. Added up, the label would show
    // 4,294,967,294, which does not fit in 32 bits, so it stays at the upper limit.
    CoinSystem::SetCoin(0);
    cs->AddCoin(INT_MAX, false);
    auto labels = ShowingLabels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->MyText->text, "+2,147,483,647");
    w.Seconds(2);
    EXPECT_EQ(CoinText(), "2,147,483,647");
}

// Neither hidden boards nor a muted sound keep a gain from being reported. The two spendings
// succeed but add no event, which leaves three.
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

// Stores written by earlier versions hold a check value beside the balance and its install
// key; the balance reads exactly as before and the retired rows are deleted at start.
TEST_F(CoinSystemTest, AStoreWithTheRetiredCheckRowsKeepsItsBalance) {
    w.protectedStore.SetInt("-Coin", 4321);
    w.protectedStore.SetString("-CoinCheck", "9f2c1000ab");
    w.protectedStore.SetString("CoinCheckKey", "00112233");
    // The cleanup may delete only this profile's row, so a key that merely ends the same way has
    // to survive.
    w.protectedStore.SetString("other-CoinCheck", "kept: another profile's");
    // The rows must exist before the HUD starts, so the scene is loaded a second time. The old cs
    // belongs to the scene that was replaced and is fetched again below.
    ASSERT_TRUE(w.LoadFixture("CoinHudScene"));
    w.Frames(1);
    cs = CoinSystem::Instance();
    EXPECT_EQ(CoinSystem::Coin(), 4321);
    EXPECT_EQ(CoinText(), "4,321");
    EXPECT_FALSE(w.protectedStore.HasKey("-CoinCheck"));
    EXPECT_FALSE(w.protectedStore.HasKey("CoinCheckKey"));
    EXPECT_TRUE(w.protectedStore.HasKey("other-CoinCheck"));
    EXPECT_EQ(w.ErrorLines(), 0);
    cs->AddCoin(9, true);
    EXPECT_EQ(w.protectedStore.GetInt("-Coin", 0), 4330);
    // A gain after the cleanup must not bring the retired row back.
    EXPECT_FALSE(w.protectedStore.HasKey("-CoinCheck"));
}

// An unreadable row must not be taken for a missing one: that would hand out the 1000 coins of a
// fresh profile. The balance counts as 0, so spending 1 fails, and a gain of 25 stores 25 and
// makes the row readable again.
TEST_F(CoinSystemTest, AnUnreadableBalanceIsZeroNotAFreshProfile) {
    w.protectedStore.SetInt("-Gem", 3);
    w.protectedStore.MarkUnreadable("-Coin");
    EXPECT_EQ(CoinSystem::Coin(), 0);
    cs->RefreshSizes();
    EXPECT_EQ(CoinText(), "0");
    bool spent = true;
    cs->UseCoin(1, false, [&](bool r) { spent = r; });
    EXPECT_FALSE(spent);
    cs->AddCoin(25, true);
    EXPECT_EQ(CoinSystem::Coin(), 25);
    EXPECT_EQ(CoinText(), "25");
    // Only the coin balance has a fresh-profile amount above its zero.
    w.protectedStore.MarkUnreadable("-Gem");
    // The 3 gems stored above are not remembered from an earlier read either.
    EXPECT_EQ(CoinSystem::Gem(), 0);
}

// The same on the game's own store: a damaged balance row is told once and its bytes survive
// the next gain.
TEST(CoinSystemStoreTest, ADamagedBalanceRowReadsZeroWithOneErrorLineAndIsKept) {
    storetest::TempDir dir;
    {
        auto prefs = store::SqlitePreferences::Open(dir.path());
        ASSERT_TRUE(prefs);
        prefs->Protected().SetInt("-Coin", 300);
    }
    std::vector<unsigned char> damaged;
    {
        storetest::RawDb raw(dir.path() / "prefs.db");
        damaged = raw.Blob("protected", "-Coin");
        // Flips a single bit of the stored value. The changed bytes are kept to compare with those
        // found at the end.
        damaged.back() ^= 0x01;
        raw.SetBlob("protected", "-Coin", damaged);
    }
    TestWorld w;
    auto prefs = store::SqlitePreferences::Open(dir.path());
    ASSERT_TRUE(prefs);
    // Has to come before the fixture is loaded, so that the HUD reads its first balance from the
    // damaged file.
    store::Preferences::Install(&prefs->Plain(), &prefs->Protected());
    ASSERT_TRUE(w.LoadFixture("CoinHudScene"));
    w.Frames(2);
    CoinSystem* cs = CoinSystem::Instance();
    ASSERT_NE(cs, nullptr);
    EXPECT_EQ(cs->CoinText->text, "0");
    EXPECT_EQ(CoinSystem::Coin(), 0);
    // The balance has been read several times by now, but the damage is logged only once.
    EXPECT_EQ(w.ErrorLines(), 1);
    EXPECT_EQ(w.Count("\"-Coin\" cannot be read"), 1);
    cs->AddCoin(40, true);
    EXPECT_EQ(CoinSystem::Coin(), 40);
    EXPECT_EQ(w.ErrorLines(), 1);
    // The gain writes a new row under the old key, and the damaged bytes are moved to a table of
    // their own instead of being overwritten.
    EXPECT_EQ(storetest::RawDb(dir.path() / "prefs.db").Blob("unreadable", "-Coin"), damaged);
    // The stores belong to prefs, which is destroyed on return, so the global pointers are cleared
    // first.
    store::Preferences::Install(nullptr, nullptr);
}

// A write that is not kept (a full disk, a lock held too long) is neither spent nor gained.
TEST_F(CoinSystemTest, AChangeWhoseWriteFailedIsNotShownAndASpendingReportsFalse) {
    // Both spendings below ask for the shop, so one must be registered for a wrongly opened page
    // to be noticed.
    AddShop();
    w.protectedStore.SetInt("-Coin", 500);
    w.protectedStore.SetInt("-Gem", 50);
    for (State state : {State::IsHidden, State::IsShowen}) {
        SCOPED_TRACE(state == State::IsShowen ? "shown" : "hidden");
        cs->SetState(state);
        // Lets the boards finish their animation, and RefreshSizes then puts the stored 500 and 50
        // on them, so a change in the text can only come from the failed calls.
        w.Seconds(1.5f);
        cs->RefreshSizes();
        analytics.Clear();
        calls.clear();
        // Only the four calls fail to write. Reading still works, so the balance checks below see
        // the true stored values.
        w.protectedStore.FailWrites(true);
        std::vector<bool> results;
        cs->UseCoin(100, true, [&](bool r) { results.push_back(r); });
        cs->UseGem(10, true, [&](bool r) { results.push_back(r); });
        cs->AddCoin(100, false);
        cs->AddGem(10);
        w.protectedStore.FailWrites(false);
        EXPECT_EQ(results, (std::vector<bool>{false, false}));
        EXPECT_TRUE(calls.empty()) << "a failed write is no shortage";
        EXPECT_TRUE(analytics.resources.empty());
        EXPECT_TRUE(ShowingLabels().empty());
        EXPECT_TRUE(cs->Lerps.empty());
        EXPECT_FALSE(SoundPlaying());
        EXPECT_EQ(CoinText(), "500");
        EXPECT_EQ(GemText(), "50");
        EXPECT_EQ(CoinSystem::Coin(), 500);
        EXPECT_EQ(CoinSystem::Gem(), 50);
    }
}

// The board comes to rest on the stored balance, whatever happens to a count on its way.
TEST_F(CoinSystemTest, ACountCutByAHiddenOrPausedChangeEndsOnTheStoredBalance) {
    struct Case {
        const char* name;
        void (*meanwhile)(CoinSystem&);
    };
    const Case cases[] = {
        {"hidden", [](CoinSystem& c) { c.SetState(State::IsHidden); }},
        {"paused", [](CoinSystem&) { engine::Time::SetTimeScale(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The paused case leaves time stopped, so the scale is set back before each case.
        engine::Time::SetTimeScale(1);
        CoinSystem::SetCoin(1000);
        CoinSystem::SetGem(10);
        Show();
        cs->RefreshSizes();
        int finished = 0;
        cs->AddCoin(100, false);
        cs->AddGem(5);
        // Replaces the gem count of the line above by the same count, 10 to 15, with a callback
        // that tells when it ends.
        cs->goLerp(1, 10, 15, [&] { ++finished; });
        w.Frames(6);
        c.meanwhile(*cs);
        cs->AddCoin(50, false);
        cs->UseGem(2, false, nullptr);
        // The change made while hidden or paused shows its end value at once: 1000 + 100 + 50 =
        // 1150 coins and 10 + 5 - 2 = 13 gems.
        EXPECT_EQ(CoinText(), "1,150");
        EXPECT_EQ(GemText(), "13");
        // A count still running from before would write its own numbers again in these frames, on
        // the way to 1,100.
        w.Frames(3);
        EXPECT_EQ(CoinText(), "1,150");
        w.Seconds(2);
        EXPECT_EQ(CoinText(), "1,150");
        EXPECT_EQ(GemText(), "13");
        // Whoever waits for a count must hear of its end exactly once, even when a later change
        // has overtaken it.
        EXPECT_EQ(finished, 1) << "the cut count still ends and reports";
        EXPECT_TRUE(cs->Lerps.empty());
    }
}

}  // namespace
