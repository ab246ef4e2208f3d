/*
 * Drives the core's shop through taps on scene paths and checks pages, labels, balances and ad
 * shows. A test calls Start first, which installs the scripted ad network, loads the core and
 * waits for the menu; after that the test moves coins, gems, ads and time by hand. Pages are
 * reached through the hook, the tabs, the HUD boards or ShowTab. The free page pays by two routes:
 * a video, whose outcome the network scripts, and a social visit, whose length is read from a
 * settable wall clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TestWorld.h"
#include "ads/AdTiming.h"
#include "core/MainManager.h"
#include "core/NecessaryInfo.h"
#include "core/SavedKeys.h"
#include "core/Scenes.h"
#include "core/UserData.h"
#include "economy/CoinSystem.h"
#include "economy/CurrencyDB.h"
#include "economy/CurrencyShop.h"
#include "economy/CurrencyShopHook.h"
#include "economy/CurrencyShop_FreeTab.h"
#include "platform/device/WallClock.h"
#include "platform/engine/GameObject.h"
#include "platform/services/ScriptedAdNetwork.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* kShop = "Core/CurrencyShop";
constexpr const char* kPanel = "Core/CurrencyShop/Window/Panel";
constexpr const char* kPages = "Core/CurrencyShop/Window/Panel/Pages";
constexpr const char* kFree = "Core/CurrencyShop/Window/Panel/Pages/Free";
constexpr const char* kBox = "Core/MessageBox/Window/Panel";

// The shipped shop of the core, over the menu, with a scripted ad network in place of the
// house adverts.
class CurrencyShopTest : public ::testing::Test {
protected:
    // A plain method and not SetUp, so that a test can put its own clock in place before the core
    // loads. The network is installed before the scene, so the core finds the scripted one from
    // its first frame. A failed ASSERT here leaves only Start; the calling test carries on.
    void Start() {
        services::AdNetwork::Install(&network);
        ASSERT_TRUE(w.LoadScene("Core"));
        ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }));
        w.Seconds(1);
        ASSERT_NE(CurrencyShop::Instance(), nullptr);
    }
    // A path that finds no object counts as inactive, so a false result alone does not prove that
    // the object exists.
    bool Active(const std::string& path) const {
        const engine::GameObject* o = w.Find(path);
        return o && o->activeInHierarchy();
    }
    // A missing label gives a text naming the path, so a failed comparison shows what was not
    // found instead of reading through null.
    std::string Label(const std::string& path) const {
        const engine::Text* t = w.Get<engine::Text>(path);
        return t ? t->text : "<no label at " + path + ">";
    }
    std::string Page(const char* name) const { return std::string(kPages) + "/" + name; }
    CurrencyShop_TabButton* TabButton(const char* name) const {
        return w.Get<CurrencyShop_TabButton>(std::string(kPanel) + "/Tabs/" + name);
    }

    TestWorld w;
    services::ScriptedAdNetwork network;
};

TEST_F(CurrencyShopTest, OpensOnThePageAskedForWithItsTabRaisedAndTilted) {
    Start();
    EXPECT_FALSE(Active(kShop + std::string("/Window")));
    // What every place that runs short of coins calls.
    ASSERT_TRUE(CurrencyShopHook::ShowTab(CurrencyDB::CurrencyType::Coin));
    EXPECT_TRUE(Active(Page("Coin")));
    for (const char* other : {"Gem", "Chest", "Free"}) EXPECT_FALSE(Active(Page(other))) << other;

    w.Tap(std::string(kPanel) + "/Tabs/Chest");
    EXPECT_TRUE(Active(Page("Chest")));
    EXPECT_FALSE(Active(Page("Coin")));
    CurrencyShop_TabButton* chest = TabButton("Chest");
    EXPECT_FLOAT_EQ(chest->TargetScale, 1.3f);
    // The tilt may lean to either side, so only its size is checked, between 5 and 11.
    EXPECT_GE(std::abs(chest->TargetAngle), 5.0f);
    EXPECT_LE(std::abs(chest->TargetAngle), 11.0f);
    for (const char* other : {"Coin", "Gem", "Free"}) {
        EXPECT_FLOAT_EQ(TabButton(other)->TargetScale, 1.0f) << other;
        EXPECT_FLOAT_EQ(TabButton(other)->TargetAngle, 0.0f) << other;
    }
    // The targets are set by the tap, but the transform moves towards them over time; two seconds
    // bring it within the tolerances below.
    w.Seconds(2);
    const engine::Transform& t = chest->gameObject().transform;
    EXPECT_NEAR(t.localScale.x, 1.3f, 0.06f);
    EXPECT_NEAR(t.localRotation, chest->TargetAngle, 0.1f);
    EXPECT_NEAR(TabButton("Coin")->gameObject().transform.localScale.x, 1.0f, 0.06f);
    // The raised tab draws above its neighbours.
    EXPECT_EQ(chest->gameObject().Parent()->Children().back().get(), &chest->gameObject());

    // The boards of the HUD open their pages, and the menu's store button the coin page.
    w.Tap(std::string(kPanel) + "/Close");
    ASSERT_TRUE(w.Tap("Menu/Canvas/FirstScreen"));
    ASSERT_TRUE(w.Tap("Menu/CoinHud/Boards/GemBoard"));
    EXPECT_TRUE(Active(Page("Gem")));
    w.Tap(std::string(kPanel) + "/Close");
    ASSERT_TRUE(w.Tap("Menu/CoinHud/Boards/CoinBoard"));
    EXPECT_TRUE(Active(Page("Coin")));
    w.Tap(std::string(kPanel) + "/Close");
    ASSERT_TRUE(w.Tap("Menu/Canvas/SecondScreen/StoreButton"));
    EXPECT_TRUE(Active(Page("Coin")));
    // Leaves the shop on a page other than Coin, which the store button has just opened, so that a
    // reopening that fell back to Coin would be noticed.
    w.Tap(std::string(kPanel) + "/Tabs/Chest");

    // Closed, the shop keeps its page for the next opening.
    w.Tap(std::string(kPanel) + "/Close");
    EXPECT_FALSE(Active(kShop + std::string("/Window")));
    CurrencyShop::Instance()->ShowTab(CurrencyShop::Instance()->CurrentTab());
    EXPECT_TRUE(Active(Page("Chest")));
}

TEST_F(CurrencyShopTest, AChestIsPaidInGemsAndPaysItsCoinsAndTooFewGemsShowTheGemPage) {
    Start();
    // 25 gems pay for the first chest at 20 and leave 5, too few for the second, so one balance
    // covers both outcomes.
    CoinSystem::SetGem(25);
    CoinSystem::SetCoin(100);
    CurrencyShop::Instance()->ShowTab(CurrencyShop::Tab::Chest);
    const auto& chests = CurrencyDB::Instance().Chests;
    ASSERT_GE(chests.size(), 2u);
    const std::string item0 = Page("Chest") + "/Item0";
    EXPECT_EQ(Label(item0 + "/Name"), chests[0].FarsiName);
    EXPECT_EQ(Label(item0 + "/Buy/Price"), "20");
    EXPECT_EQ(Label(item0 + "/Reward/Amount"), "1,000");
    EXPECT_TRUE(Active(item0 + "/Buy/Gem"));
    EXPECT_FALSE(Active(item0 + "/Buy/Coin"));

    w.Tap(item0);
    EXPECT_EQ(CoinSystem::Gem(), 5);
    EXPECT_EQ(CoinSystem::Coin(), 100 + chests[0].Coins);

    // With 5 gems left neither balance may move, and the gem page takes the place of the chest
    // page.
    w.Tap(Page("Chest") + "/Item1");
    EXPECT_EQ(CoinSystem::Gem(), 5);
    EXPECT_EQ(CoinSystem::Coin(), 100 + chests[0].Coins);
    EXPECT_TRUE(Active(Page("Gem")));
}

TEST_F(CurrencyShopTest, TheFreeVideoPaysOnlyWhenWatchedToItsEndAndOnlyOnOk) {
    Start();
    // Both values are set before the page opens, since its reward label is read straight after
    // opening and must show 100.
    MainManager::Instance()->AdReward_Delay = 60;
    MainManager::Instance()->AdReward_Reward = 100;
    const std::int32_t before = CoinSystem::Coin();
    CurrencyShop::Instance()->OpenTab(3);
    const std::string watch = std::string(kFree) + "/Video/Watch";
    EXPECT_EQ(Label(std::string(kFree) + "/Video/Reward"), "100 سکه");
    // No ad yet: the entry says so and asks again every 10 seconds.
    EXPECT_TRUE(Active(std::string(kFree) + "/Video/NotAvailable"));
    // A loaded ad is noticed only at the page's next request, so the wait of 11 seconds reaches
    // past the 10-second interval.
    network.Loaded("rewarded");
    w.Seconds(11);
    ASSERT_TRUE(Active(watch));

    // Closed early: the reward is explained, nothing is paid.
    w.Tap(watch);
    EXPECT_EQ(network.Shows("rewarded"), 1);
    // Closed without Rewarded stands for a video left early; the second showing below reports
    // Rewarded first and then Closed.
    network.Closed("rewarded");
    w.Frames(1);
    EXPECT_EQ(Label(std::string(kBox) + "/Up"), CurrencyShop_FreeTab::kCancelLine1);
    w.Tap(std::string(kBox) + "/Ok");
    EXPECT_EQ(CoinSystem::Coin(), before);

    // Watched to its end: the coins come with the message's OK, and the countdown starts.
    network.Loaded("rewarded");
    w.Seconds(11);
    ASSERT_TRUE(Active(watch));
    w.Tap(watch);
    network.Rewarded("rewarded");
    network.Closed("rewarded");
    w.Frames(1);
    EXPECT_EQ(Label(std::string(kBox) + "/Center"), "100 سکه جایزه ویدیوی تبلیغاتی به شما");
    // Time passes with the message still open, which shows that the coins wait for the OK and not
    // for a delay.
    w.Seconds(1);
    EXPECT_EQ(CoinSystem::Coin(), before);
    w.Tap(std::string(kBox) + "/Ok");
    EXPECT_EQ(CoinSystem::Coin(), before + 100);
    ASSERT_TRUE(Active(std::string(kFree) + "/Video/Timer"));
    EXPECT_EQ(Label(std::string(kFree) + "/Video/Timer"), "0':59\"");
    // The next ad is ready during the countdown, so the Watch button's return after 60 seconds
    // depends on the timer alone.
    network.Loaded("rewarded");
    w.Seconds(60);
    EXPECT_TRUE(Active(watch));

    // Today's ads used up: the limit is told, nothing is shown.
    UserData::SetInt(SavedKeys::Ad_AdCount, AdTiming::Instance()->LimitCount);
    UserData::SetInt(SavedKeys::Ad_AdLastDay, device::WallClock::Current().LocalDayOfYear());
    w.Tap(watch);
    EXPECT_EQ(Label(std::string(kBox) + "/Up"), CurrencyShop_FreeTab::kLimitLine1);
    // The two shows are the early-closed one and the completed one; the tap at the limit added
    // none.
    EXPECT_EQ(network.Shows("rewarded"), 2);
}

struct Visit {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    bool leaves;  // the game loses focus after the tap
    int awaySeconds;
    bool pays;
};

class SocialVisit : public CurrencyShopTest, public ::testing::WithParamInterface<Visit> {};

TEST_P(SocialVisit, PaysOnceAfterMoreThanThreeSecondsAway) {
    const Visit& v = GetParam();
    // The clock is replaced before Start so that the core never sees real time. It is declared
    // before the scope that refers to it and therefore outlives it.
    device::SettableClock clock(device::CalendarSeconds(2027, 3, 1, 12, 0));
    device::ScopedWallClock scoped(clock);
    Start();
    const std::int32_t reward = NecessaryInfo::Instance()->FreeCoin_Telegram;
    const std::int32_t before = CoinSystem::Coin();
    CurrencyShop::Instance()->OpenTab(3);
    const std::string join = std::string(kFree) + "/Telegram/Join";
    // The second round shows that a paid visit is not paid again. For the 2-second case it also
    // shows that visits do not add up: 2 + 2 is more than three seconds, yet nothing is paid.
    for (int visit = 0; visit < 2; ++visit) {
        w.Tap(join);
        if (v.leaves) w.world().SendApplicationFocus(false);
        // Only the wall clock moves here, no frames run, so the time away has to be measured from
        // the clock.
        clock.Advance(v.awaySeconds);
        // Focus is reported as gained even when it was never lost; the gain alone must not pay,
        // however long the clock says.
        w.world().SendApplicationFocus(true);
        w.Frames(1);
    }
    EXPECT_EQ(CoinSystem::Coin(), before + (v.pays ? reward : 0));
    EXPECT_EQ(CurrencyShop_FreeTab::TelegramEarned(), v.pays);
    EXPECT_EQ(Active(std::string(kFree) + "/Telegram/Tick"), v.pays);
    EXPECT_FALSE(CurrencyShop_FreeTab::InstagramEarned());
    EXPECT_TRUE(w.Logged("OpenURL: https://t.me/"));
}

// The first two cases lie on either side of three seconds; the third has ample time, 10 seconds,
// but no loss of focus.
INSTANTIATE_TEST_SUITE_P(Visits, SocialVisit,
                         ::testing::Values(Visit{"away2s", true, 2, false},
                                           Visit{"away4s", true, 4, true},
                                           Visit{"neverLeft", false, 10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
