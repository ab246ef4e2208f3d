// The connecting page between the splash and the menu, and the New Year's gift on the menu,
// in the game's own scenes against the HTTP double.

#include <gtest/gtest.h>

#include "FakeHttp.h"
#include "TestWorld.h"
#include "core/SavedKeys.h"
#include "core/Scenes.h"
#include "economy/CoinSystem.h"
#include "menus/CreditsWindow.h"
#include "menus/Menu_Options.h"
#include "online/ConnectionServerScene.h"
#include "online/Nowruz.h"
#include "online/ServerSystem.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/WallClock.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/GameBackend.h"
#include "platform/ui/Text.h"

namespace {

using Error = ServerSystem::Error;

// The config reply that turns the gift on; the flag is a string inside titleData, and the last
// test replaces "1" with "0" to turn it off.
constexpr const char* kFlags = R"({"params":{"titleData":{"Nowruz":"1"}}})";

// 2027-03-21 12:00 UTC, Tehran time: day 80 of the year.
constexpr std::int64_t kNewYearsDay = 1805630400;
// Seconds east of UTC: 3.5 hours * 3600 = 12600, so the moment above is 15:30 local time, still on
// the same date.
constexpr std::int32_t kTehran = 12600;
constexpr std::int64_t kDay = 86400;

// One fresh start of the game per instance: a world, the HTTP double, the services and a fixed
// clock. The replies set here are defaults; a test changes one by registering the same method and
// path again before the request is made.
struct Online {
    Online() : backend("http://backend.test") {
        services::Analytics::Install(&analytics);
        services::GameBackend::Install(&backend);
        device::DeviceInfo::SetInternetReachable(true);
        device::DeviceInfo::SetUniqueIdentifier("device-1");
        http.Reply("POST", "/parse/users", 201, R"({"objectId":"P1","sessionToken":"r:abc"})");
        http.Reply("GET", "/parse/config", 200, kFlags);
        http.Reply("GET", "/currenttime.php", 200, "1700000000000");
    }
    ~Online() {
        // The destructor's body runs before the members are destroyed, so the installed pointers
        // are cleared while backend and analytics still exist.
        services::GameBackend::Install(nullptr);
        services::Analytics::Install(nullptr);
    }

    // From a cold start in the connection scene (as after the splash) until the menu is up,
    // then past its title screen to the buttons, where the gift sits.
    bool ReachTheMenu(float maxSeconds) {
        w.plain.SetString(SavedKeys::playfabTitleID, "koocheh");
        if (!w.LoadScene("Connection")) return false;
        // maxSeconds bounds only the wait for the menu; the title screen is tapped only once the
        // menu has come up.
        return w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }, maxSeconds) &&
               PastTheTitleScreen();
    }
    // Kept apart from ReachTheMenu because a reload of the menu scene, as in the gift test, has to
    // pass the title screen again.
    bool PastTheTitleScreen() {
        if (!w.Tap("Menu/Canvas/FirstScreen")) return false;
        w.Frames(2);
        return true;
    }

    TestWorld w;
    FakeHttp http;
    services::MemoryAnalytics analytics;
    services::GameBackend backend;
    device::SettableClock clock{kNewYearsDay, kTehran};
    // Built from clock, so it must stay declared after it; members are destroyed in reverse order,
    // which ends this one first.
    device::ScopedWallClock useClock{clock};
};

TEST(ConnectionScene, TheMenuComesOnlineOfflineAndWithTheBackendDown) {
    struct Case {
        const char* name;
        bool reachable;
        bool loginRefused;
        float within;  // seconds from the cold start
        bool online;
        bool errorPageShown;
    };
    const Case cases[] = {
        {"online", true, false, 6, true, false},
        {"no backend to reach: no waiting", false, false, 2, false, false},
        {"backend down: a notice, then the menu", true, true, 9, false, true},
    };
    for (const Case& c : cases) {
        // A new instance for each case, so the request count and the login state of one case don't
        // reach the next.
        Online o;
        // Overrides the constructor's true, and has to come before the scene is loaded.
        device::DeviceInfo::SetInternetReachable(c.reachable);
        if (c.loginRefused) o.http.Fail("POST", "/parse/users", "Couldn't connect to server");
        bool errorPageShown = false;
        o.w.plain.SetString(SavedKeys::playfabTitleID, "koocheh");
        ASSERT_TRUE(o.w.LoadScene("Connection")) << c.name;
        const bool reached = o.w.StepUntil(
            [&] {
                const engine::GameObject* page = o.w.Find("Connection/Error");
                // Latches: the page counts as shown if it was up at any step, since the wait ends
                // only when the menu is the current scene.
                errorPageShown = errorPageShown || (page && page->activeInHierarchy());
                return Scenes::CurrentScene() == SceneEnum::Menu;
            },
            c.within);
        ASSERT_TRUE(reached) << c.name;
        const ServerSystem* server = ServerSystem::Instance();
        ASSERT_NE(server, nullptr);
        EXPECT_EQ(server->CurrentState == ServerSystem::State::Online, c.online) << c.name;
        EXPECT_EQ(errorPageShown, c.errorPageShown) << c.name;
        // Online, the menu waited for the flags of the start-up connection.
        if (c.online) {
            EXPECT_TRUE(server->GiftUpdated) << c.name;
        }
        if (!c.reachable) {
            // Offline, the login must not even be tried, rather than tried and failed.
            EXPECT_EQ(o.http.Count("POST", "/parse/users"), 0) << c.name;
        }
    }
}

TEST(ConnectionScene, TheErrorPageSaysWhatFailedAndItsRetryConnects) {
    Online o;
    o.http.Fail("POST", "/parse/users", "Couldn't connect to server");
    o.w.plain.SetString(SavedKeys::playfabTitleID, "koocheh");
    ASSERT_TRUE(o.w.LoadScene("Connection"));
    ASSERT_TRUE(o.w.StepUntil([&] {
        const engine::GameObject* page = o.w.Find("Connection/Error");
        return page && page->activeInHierarchy();
    }));
    const auto* text = o.w.Get<engine::Text>("Connection/Error/Panel/Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "در ارتباط با سرور مشکلی پیش آمد");

    // A different player id from the fixture's P1, so finding P2 below proves that the login came
    // from the retry.
    o.http.Reply("POST", "/parse/users", 201, R"({"objectId":"P2","sessionToken":"r:def"})");
    ASSERT_TRUE(o.w.Tap("Connection/Error/Panel/Retry"));
    EXPECT_FALSE(o.w.Find("Connection/Error")->activeSelf());
    ASSERT_TRUE(o.w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }, 5));
    EXPECT_EQ(ServerSystem::Instance()->PlayfabID, "P2");
    // The options' version line names the logged-in player.
    EXPECT_EQ(Menu_Options::VersionLine(),
              "Version: " + device::DeviceInfo::AppVersion() + " - koocheh-K-P2");
}

TEST(NowruzGift, OneGiftADayTwentyOneInAllWhileTheFlagIsOn) {
    Online o;
    ASSERT_TRUE(o.ReachTheMenu(6));
    ASSERT_TRUE(o.w.Find("Nowruz")->activeSelf());
    ASSERT_TRUE(o.w.Find("Nowruz/Gift")->activeSelf());
    const std::int32_t before = CoinSystem::Coin();

    ASSERT_TRUE(o.w.Tap("Nowruz/Gift"));
    EXPECT_EQ(CoinSystem::Coin(), before + Nowruz::EYDI);
    EXPECT_FALSE(o.w.Find("Nowruz/Gift")->activeSelf());
    EXPECT_TRUE(o.w.Find("Core/MessageBox/Window")->activeSelf());
    EXPECT_EQ(o.w.Get<engine::Text>("Core/MessageBox/Window/Panel/Up")->text,
              "500 تا سکه عیدی امروزت از عمو نوروز!");
    EXPECT_EQ(Nowruz::GiftsTaken(), 1);
    // 2027 is not a leap year, so 21 March is 31 + 28 + 21 = 80, with 1 January as day 1.
    EXPECT_EQ(Nowruz::LastGiftDay(), 80);
    EXPECT_EQ(o.w.plain.GetInt(SavedKeys::ngcf, 0), -1) << "kept as its negative";

    // A second tap on the same day only hides the icon.
    o.w.Get<Nowruz>("Nowruz")->OnEydiClick();
    EXPECT_EQ(CoinSystem::Coin(), before + Nowruz::EYDI);
    EXPECT_EQ(Nowruz::GiftsTaken(), 1);

    // The next day the icon is back; after the 21st gift it never shows again.
    struct Visit {
        std::int32_t taken;
        bool shown;
    };
    // The clock moves a day per visit, to days 81, 82 and 83, and no gift is taken in between, so
    // the last gift stays on day 80. Only the seeded count then decides: 20 taken still shows the
    // icon, 21 does not.
    for (const Visit v : {Visit{1, true}, Visit{20, true}, Visit{21, false}}) {
        o.clock.Advance(kDay);
        // Seeds the count in its stored form, so 20 gifts taken are written as -20.
        o.w.plain.SetInt(SavedKeys::ngcf, -v.taken);
        // The menu is already the current scene, so waiting on CurrentScene would succeed at once;
        // one more load line in the log shows that the reload happened.
        const int loads = o.w.Count("Scene loaded: Menu");
        Scenes::Load(SceneEnum::Menu, true);
        ASSERT_TRUE(o.w.StepUntil([&] { return o.w.Count("Scene loaded: Menu") > loads; }));
        o.w.Frames(2);
        ASSERT_TRUE(o.PastTheTitleScreen());
        EXPECT_EQ(o.w.Find("Nowruz/Gift")->activeSelf(), v.shown) << v.taken << " taken";
    }
}

TEST(NowruzGift, WithTheFlagOffTheWholeObjectIsOff) {
    Online o;
    o.http.Reply("GET", "/parse/config", 200, R"({"params":{"titleData":{"Nowruz":"0"}}})");
    ASSERT_TRUE(o.ReachTheMenu(6));
    EXPECT_FALSE(o.w.Find("Nowruz")->activeSelf());
    // The gift's own switch is checked as well, so it must be off itself and not merely sit under
    // an inactive parent.
    EXPECT_FALSE(o.w.Find("Nowruz/Gift")->activeSelf());
}

}  // namespace
