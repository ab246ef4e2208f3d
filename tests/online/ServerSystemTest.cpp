/*
 * Runs ServerSystem's connection at start-up, its reading of event flags and ServerUpdate's
 * version check, with scripted HTTP replies, in-memory analytics and a settable device. Rig
 * prepares a network where everything succeeds, and a test changes the part it is about. Loading
 * the core scene begins the connection by itself, so the stored title, reachability and replies
 * have to be set before Start. Simulated time then carries the attempt through its waits to Online
 * or Offline.
 */
#include "online/ServerSystem.h"

#include <gtest/gtest.h>

#include "FakeHttp.h"
#include "TestWorld.h"
#include "core/SavedKeys.h"
#include "online/ServerUpdate.h"
#include "platform/device/DeviceInfo.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/GameBackend.h"

namespace {

using State = ServerSystem::State;
using Error = ServerSystem::Error;

// The objectId is what later appears as PlayfabID.
constexpr const char* kLogin = R"({"objectId":"P1","sessionToken":"r:abc"})";

// One object carries both components, and MyServerTime names that same object, so the reference
// resolves within this scene.
nlohmann::json CoreScene() {
    return {
        {"objects",
         {{{"name", "Core"},
           {"components",
            {{{"type", "ServerTime"}}, {{"type", "ServerSystem"}, {"MyServerTime", "Core"}}}}}}}};
}

// A game with a core object, a scripted network and a backend client.
struct Rig {
    Rig() : backend("http://backend.test") {
        services::Analytics::Install(&analytics);
        services::GameBackend::Install(&backend);
        device::DeviceInfo::SetInternetReachable(true);
        device::DeviceInfo::SetUniqueIdentifier("device-1");
        http.Reply("POST", "/parse/users", 201, kLogin);
        http.Reply("GET", "/parse/config", 200,
                   R"({"params":{"titleData":{"Nowruz":"10","WantedShow":"23"}}})");
        http.Reply("GET", "/currenttime.php", 200, "1700000000000");
    }
    ~Rig() { services::Analytics::Install(nullptr); }

    // Returns with the attempt already under way: the state is Connecting before any time has
    // passed.
    ServerSystem& Start() {
        EXPECT_TRUE(w.LoadJson(CoreScene()));
        return *ServerSystem::Instance();
    }

    TestWorld w;
    FakeHttp http;
    services::MemoryAnalytics analytics;
    services::GameBackend backend;
};

// Rig is kept apart from the fixture so that the table tests can build a fresh one for each case.
class ServerSystemTest : public ::testing::Test, public Rig {};

TEST_F(ServerSystemTest, StartUpLogsInWithTheStoredTitleAndFetchesFlagsAndTime) {
    w.plain.SetString(SavedKeys::playfabTitleID, "koocheh");
    ServerSystem& s = Start();
    int connected = 0;
    s.OnConnectEvent.Add([&] { ++connected; });
    EXPECT_EQ(s.CurrentState, State::Connecting);
    w.Seconds(0.9f);
    EXPECT_EQ(http.sent.size(), 0u) << "nothing before the reachability wait";
    // This makes 1.2 seconds in all, past the reachability wait but far short of the 4 seconds
    // spent when no title is stored.
    w.Seconds(0.3f);
    ASSERT_EQ(s.CurrentState, State::Online) << "no 4-second wait with a stored title";
    EXPECT_EQ(s.PlayfabID, "P1");
    EXPECT_EQ(connected, 1);
    EXPECT_TRUE(w.Logged("Playfab title id: koocheh"));
    const nlohmann::json login = nlohmann::json::parse(http.sent[0].body);
    EXPECT_EQ(login["authData"]["anonymous"]["id"], "device-1");
    // The flags and the time are requested after the login, so their replies need a few more
    // frames than Online does.
    w.Frames(3);
    EXPECT_TRUE(s.GiftUpdated);
    EXPECT_EQ(s.Gifts, (std::vector<std::string>{"Nowruz", "WantedShow1"}));
    // The reply is in milliseconds: 1700000000 seconds is 2023-11-14 22:13:20 in UTC, and the
    // logged time is three and a half hours ahead of that.
    EXPECT_TRUE(w.Logged("Time: 2023-11-15 01:43:20"));
}

TEST(ServerSystemConnect, WithoutATitleItWaitsForTheRemoteConfigurationAndKeepsWhatItChose) {
    struct Case {
        std::map<std::string, std::string, std::less<>> remote;
        std::string chosen;
    };
    for (const Case& c :
         {Case{{{"CServer", "remote-title"}}, "remote-title"}, Case{{}, "koocheh"}}) {
        // A new rig brings empty storage. With a shared one, the title saved by the first case
        // would let the second skip the wait under test.
        Rig r;
        r.analytics.SetRemoteConfigs(c.remote);
        ServerSystem& s = r.Start();
        // The waits add up to about 5 seconds, so at 4.5 no login may have been sent, and at 5.5
        // the connection must be complete.
        r.w.Seconds(4.5f);
        EXPECT_EQ(r.http.Count("POST", "/parse/users"), 0) << c.chosen;
        r.w.Seconds(1);
        EXPECT_EQ(s.CurrentState, State::Online) << c.chosen;
        // The chosen title is saved, including the built-in one used when the configuration has no
        // CServer, so a later start finds it stored.
        EXPECT_EQ(r.w.plain.GetString(SavedKeys::playfabTitleID, ""), c.chosen);
        EXPECT_EQ(r.backend.TitleId(), c.chosen);
    }
}

TEST(ServerSystemConnect, FailuresAnswerTheCallerOnceAndLogOneLine) {
    struct Case {
        const char* name;
        bool reachable;
        bool loginFails;
        Error expected;
    };
    for (const Case& c : {Case{"no network", false, false, Error::NoInternet},
                          Case{"login refused", true, true, Error::FailedToConnect}}) {
        Rig r;
        if (c.loginFails) r.http.Reply("POST", "/parse/users", 403, R"({"code":101,"error":"no"})");
        device::DeviceInfo::SetInternetReachable(c.reachable);
        r.w.plain.SetString(SavedKeys::playfabTitleID, "koocheh");
        ServerSystem& s = r.Start();
        // Far longer than one attempt takes, so a repeated failure or a second report would show
        // up as another log line.
        r.w.Seconds(30);
        EXPECT_EQ(s.CurrentState, State::Offline) << c.name;
        EXPECT_EQ(r.w.Count("Connection Failed... : "), 1) << c.name;
        EXPECT_TRUE(r.w.Logged(std::string(ServerSystem::ErrorName(c.expected)))) << c.name;
        EXPECT_FALSE(s.GiftUpdated);
    }
}

TEST_F(ServerSystemTest, ConnectAnswersOnlyTheAttemptUnderWayAndAtOnceWhenOnline) {
    w.plain.SetString(SavedKeys::playfabTitleID, "koocheh");
    ServerSystem& s = Start();
    int late = 0;
    // A call made during an attempt is dropped: both callbacks raise the same counter, and it
    // stays at 0 even after the connection succeeds.
    s.Connect([&] { ++late; }, [&](Error) { ++late; });
    w.Seconds(2);
    ASSERT_EQ(s.CurrentState, State::Online);
    EXPECT_EQ(late, 0);
    const std::size_t requests = http.sent.size();
    int now = 0;
    s.Connect([&] { ++now; }, [](Error) {});
    // No frame has run since the call, so the answer came from inside Connect itself, and the
    // unchanged request count shows there was no new login.
    EXPECT_EQ(now, 1);
    EXPECT_EQ(http.sent.size(), requests);
}

TEST_F(ServerSystemTest, AFailedStartFollowedByARetryFetchesNoFlags) {
    device::DeviceInfo::SetInternetReachable(false);
    w.plain.SetString(SavedKeys::playfabTitleID, "koocheh");
    ServerSystem& s = Start();
    w.Seconds(2);
    device::DeviceInfo::SetInternetReachable(true);
    bool ok = false;
    s.Connect([&] { ok = true; }, [](Error) {});
    w.Seconds(2);
    EXPECT_TRUE(ok);
    // Fetching flags belongs to a successful start-up attempt. A later Connect by a caller reaches
    // Online and answers that caller, but does not make up for the missed fetch.
    EXPECT_FALSE(s.GiftUpdated);
    EXPECT_TRUE(s.Gifts.empty());
}

TEST(ServerSystemFlags, AFlagIsOnWhenItsValueHoldsTheDigit) {
    struct Case {
        services::StringMap data;
        std::vector<std::string> flags;
    };
    // Plain flags are on when the value contains a 1, so "10" and "21" both count. For the Wanted
    // entries the digits 1, 2 and 3 give the suffixes 0, 1 and 2, and one suffix at most is
    // produced: "23" gives 1 and not 2 as well. "40" holds none of the digits.
    const Case cases[] = {
        {{}, {}},
        {{{"Nowruz", "0"}, {"DerbyGift", ""}}, {}},
        {{{"Nowruz", "10"}, {"DerbyGift", "21"}}, {"DerbyGift", "Nowruz"}},
        {{{"WantedPoster", "23"}}, {"WantedPoster1"}},
        {{{"WantedPoster", "1"}, {"WantedShow", "3"}}, {"WantedPoster0", "WantedShow2"}},
        {{{"WantedShow", "40"}}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ServerSystem::FlagsOf(c.data), c.flags);
}

TEST(ServerUpdateVersions, NewIsHigherComparesComponentByComponent) {
    struct Case {
        const char* current;
        const char* server;
        bool higher;
    };
    for (const Case& c : {Case{"1.3.0", "1.2.5", false}, Case{"1.3.0", "1.3.1", true},
                          Case{"1.3.1.7", "1.3.1", false}, Case{"2.0.0", "1.9.9", false},
                          Case{"1.9.9", "1.10.0", true}, Case{"1.0.0", "1.0.0", false}}) {
        EXPECT_EQ(ServerUpdate::NewIsHigher(c.current, c.server), c.higher)
            << c.current << " against " << c.server;
    }
}

TEST(ServerUpdateCheck, CompulsoryVersionsAreRememberedAndOptionalOnesNeedForceUV) {
    struct Case {
        const char* name;
        const char* stored;
        services::StringMap remote;
        bool have, force;
    };
    // The installed version is 1.0.0 throughout. In the optional case ForceUV 0.9.0 is below it,
    // so nothing is forced, while AvailableUV 1.5.0 is above it and gives an update. Without
    // ForceUV the same AvailableUV is ignored.
    const Case cases[] = {
        {"nothing at all", "", {}, false, false},
        {"compulsory from the configuration", "", {{"ForceUV", "1.1.0"}}, true, true},
        {"compulsory stored on an earlier run, offline now", "1.2.0", {}, true, true},
        {"optional", "", {{"ForceUV", "0.9.0"}, {"AvailableUV", "1.5.0"}}, true, false},
        {"available without ForceUV", "", {{"AvailableUV", "1.5.0"}}, false, false},
        {"installed beyond both",
         "",
         {{"ForceUV", "0.9.9"}, {"AvailableUV", "1.0.0"}},
         false,
         false},
    };
    for (const Case& c : cases) {
        TestWorld w;
        services::MemoryAnalytics analytics;
        services::Analytics::Install(&analytics);
        device::DeviceInfo::SetAppVersion("1.0.0");
        ServerUpdate::SetLastForce(c.stored);
        analytics.SetRemoteConfigs({c.remote.begin(), c.remote.end()});
        int calls = 0;
        ServerUpdate::CheckUpdates([&](bool have, bool force) {
            ++calls;
            EXPECT_EQ(have, c.have) << c.name;
            EXPECT_EQ(force, c.force) << c.name;
        });
        // The expectations above sit inside the callback and would pass unnoticed if it never ran,
        // so the count is checked too.
        EXPECT_EQ(calls, 1);
        // The client is local to this pass of the loop and must be uninstalled before it goes out
        // of scope.
        services::Analytics::Install(nullptr);
    }
}

}  // namespace
