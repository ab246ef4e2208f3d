// The game against the real backend: backend/run starts PostgreSQL and the server on free
// loopback ports once for the suite, and every case speaks to it through the game's own HTTP
// client and components.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "TestWorld.h"
#include "core/SavedKeys.h"
#include "online/Gifts.h"
#include "online/ServerSystem.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/WallClock.h"
#include "platform/engine/Assets.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/services/GameBackend.h"
#include "platform/services/QueuedAnalytics.h"
#include "promotion/PromoteSystem.h"

namespace {

namespace fs = std::filesystem;

// Two levels above the fixtures folder. Moving that folder changes the result, and a trailing
// slash in the macro would use up one of the two steps.
const fs::path kRepo = fs::path(KOOCHEH_FIXTURES_DIR).parent_path().parent_path();

// Returns the rest of the first line that starts with the key and an equals sign, without
// unquoting or trimming it. The sign is part of the match, so a longer key with the same beginning
// is not taken. A missing file or key gives an empty string.
std::string ReadKey(const fs::path& file, const std::string& key) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
    }
    return {};
}

// One server and its database serve the whole suite, while the world, HTTP client and backend
// object are new for each case. What a case stores stays there for the next, so the cases use
// device ids and gift codes of their own and compare counts before and after instead of expecting
// an empty database.
class BackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new fs::path(fs::temp_directory_path() /
                            ("koocheh-backend-test-" + std::to_string(::getpid())));
        const std::string command = "\"" + (kRepo / "backend" / "run").string() +
                                    "\" --background --dir \"" + dir_->string() + "\" > \"" +
                                    (*dir_ / "run.log").string() + "\" 2>&1";
        // The folder must exist before the command runs, because the shell opens run.log inside it
        // for the redirection before it starts the program.
        fs::create_directories(*dir_);
        // std::system waits for the command to finish, so backend/run has to return once the
        // server is up; --background asks for that.
        started_ = std::system(command.c_str()) == 0;
        // After a failed start these files may be missing and both strings empty. SetUp checks
        // started_ before it uses either of them.
        url_ = new std::string(ReadKey(*dir_ / "backend.env", "KOOCHEH_BACKEND_URL"));
        masterKey_ = new std::string(ReadKey(*dir_ / "secrets.env", "KOOCHEH_MASTER_KEY"));
    }
    static void TearDownTestSuite() {
        const std::string stop =
            "\"" + (kRepo / "backend" / "run").string() + "\" --stop \"" + dir_->string() + "\"";
        // The server is stopped before its folder is removed, since --stop is given that folder to
        // find it.
        std::system(stop.c_str());
        std::error_code ec;
        fs::remove_all(*dir_, ec);
        delete dir_;
        delete url_;
        delete masterKey_;
    }

    void SetUp() override {
        ASSERT_TRUE(started_) << "backend/run failed; see its log in " << dir_->string();
        net::Http::Install(&http);
        backend = std::make_unique<services::GameBackend>(*url_);
        backend->SetTitleId("koocheh");
        services::GameBackend::Install(backend.get());
        device::DeviceInfo::SetInternetReachable(true);
    }
    void TearDown() override {
        // The installed pointers refer to members of this fixture, so they are cleared before the
        // fixture is destroyed.
        services::GameBackend::Install(nullptr);
        net::Http::Install(nullptr);
    }

    // Steps the game in real time (the network is real) until `done` or `seconds` of waiting.
    template <class Pred>
    bool Until(Pred done, double seconds = 20) {
        // The limit is measured on the steady clock, so a wall clock replaced by a test does not
        // affect it. The condition is tested before the time, so one that already holds costs no
        // frame. Game time does not follow real time: each pass advances the world by kFrame but
        // sleeps for 2 ms. Running out of time is reported only by the return value.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            w.world().Step(TestWorld::kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // A request of the test itself, with the master key, answered synchronously.
    nlohmann::json Admin(const std::string& method, const std::string& path,
                         const nlohmann::json& body = {}) {
        net::HttpRequest r;
        r.method = method;
        r.url = *url_ + "/parse" + path;
        r.headers = {{"X-Parse-Application-Id", "koocheh"},
                     {"X-Parse-Master-Key", *masterKey_},
                     {"Content-Type", "application/json"}};
        // The default argument is a null JSON value, which sends the request without a body, as
        // the GET in StoredEvents does.
        if (!body.is_null()) r.body = body.dump();
        nlohmann::json out;
        bool done = false;
        http.Send(r, [&](const net::HttpResponse& response) {
            // With exceptions turned off, an answer that is not JSON becomes a discarded value
            // instead of throwing inside the callback.
            out = nlohmann::json::parse(response.body, nullptr, false);
            done = true;
        });
        Until([&] {
            http.Poll();
            return done;
        });
        return out;
    }

    int StoredEvents(const std::string& kind) {
        // The filter is JSON, whose braces and quotes must be encoded to travel in a query string.
        // A reply without results gives -1, which keeps a failed query apart from a count of zero.
        // The reply is limited to 1000 rows, so comparing counts works while the suite stores
        // fewer of a kind.
        const auto where = nlohmann::json{{"kind", kind}}.dump();
        std::string encoded = net::UrlEncode(where);
        const auto j = Admin("GET", "/classes/AnalyticsEvent?limit=1000&where=" + encoded);
        return j.contains("results") ? static_cast<int>(j["results"].size()) : -1;
    }

    // The amount travels in the item field under category -1, which is what the collecting test
    // adds up. The uses value limits how many redemptions the code pays for.
    std::string PutGift(const std::string& code, int uses, int coins) {
        Admin("POST", "/functions/putGift",
              {{"code", code},
               {"uses", uses},
               {"gifts", {{{"category", -1}, {"item", coins}, {"reason", "آزمون"}}}}});
        return code;
    }

    TestWorld w;
    net::CurlHttpClient http;
    std::unique_ptr<services::GameBackend> backend;

    static inline fs::path* dir_ = nullptr;
    static inline std::string* url_ = nullptr;
    static inline std::string* masterKey_ = nullptr;
    static inline bool started_ = false;
};

TEST_F(BackendTest, TwoLoginsOfOneDeviceAreOnePlayerAndTwoDevicesTwo) {
    std::string first, second, other;
    // An empty string means that no answer has come yet, so a failure is stored as text too and
    // ends the wait. Each log-in finishes before the next begins, so the second one of device-same
    // meets a player that already exists.
    const auto login = [&](const std::string& id, std::string& out) {
        backend->LoginWithCustomID(
            *backend, id, [&](const std::string& player) { out = player; },
            [&](const std::string& e) { out = "error " + e; });
        ASSERT_TRUE(Until([&] { return !out.empty(); }));
    };
    login("device-same", first);
    login("device-same", second);
    login("device-other", other);
    // Without this check, two log-ins failing with the same message would pass as one player.
    EXPECT_FALSE(first.starts_with("error")) << first;
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

TEST_F(BackendTest, TheStartUpConnectionBringsTheSeededFlagsAndTheServersTime) {
    device::SettableClock clock(1700000000, 0);
    device::ScopedWallClock scoped(clock);
    device::DeviceInfo::SetUniqueIdentifier("device-flags");
    w.plain.SetString(SavedKeys::playfabTitleID, "koocheh");
    ASSERT_TRUE(w.LoadJson({{"objects",
                             {{{"name", "Core"},
                               {"components",
                                {{{"type", "ServerTime"}},
                                 {{"type", "ServerSystem"}, {"MyServerTime", "Core"}}}}}}}}));
    ServerSystem& server = *ServerSystem::Instance();
    // Waits for both the gifts and the logged time, as nothing here says which of the two comes
    // first.
    ASSERT_TRUE(Until([&] { return server.GiftUpdated && w.Logged("Time: "); }));
    EXPECT_EQ(server.CurrentState, ServerSystem::State::Online);
    EXPECT_EQ(server.Gifts, std::vector<std::string>{"Nowruz"});
    // The answer is the server's, not the set device clock's 2023 date.
    EXPECT_FALSE(w.Logged("Time: 2023-")) << "the device clock answered";

    ServerTime& time = *server.MyServerTime;
    // Nothing steps the world between here and the comparison, so a request sent by either GetTime
    // call would still be in flight and raise the count. Both callbacks also have to run inside
    // the call, or the two times would stay at their initial values. Advancing the device clock by
    // 600 seconds must move the cached server time by exactly 10 minutes.
    const auto requests = http.InFlight();
    DateTime first{}, cached{};
    time.GetTime([&](DateTime t) { first = t; }, [](const std::string&) {});
    clock.Advance(600);
    time.GetTime([&](DateTime t) { cached = t; }, [](const std::string&) {});
    EXPECT_EQ(http.InFlight(), requests) << "served from the cache";
    EXPECT_EQ(cached - first, std::chrono::minutes(10));
}

TEST_F(BackendTest, AGiftCodeOnThePhonePaysOnceAndIsRefusedTheSecondTime) {
    const std::string code = PutGift("*5151#", 1, 750);
    ASSERT_TRUE(w.LoadJson({{"objects", {{{"prefab", "prefabs/Phone.json"}, {"name", "Phone"}}}}}));
    auto* window = w.Get<NorvaGames::GiftsWindow>("Phone/Gifts");
    ASSERT_NE(window, nullptr);
    int collected = 0;
    NorvaGames::FetchGifts::OnCollected.Add([&](int category, int item) {
        if (category == -1) collected += item;
    });
    for (int round = 0; round < 2; ++round) {
        window->Activate(code);
        // The wait ends when the Waiting panel is hidden, so Activate has to show it before
        // returning; otherwise the first check would already succeed and the reply would be
        // missed.
        ASSERT_TRUE(
            Until([&] { return !w.Find("Phone/Gifts/Window/Panel/Waiting")->activeSelf(); }));
        if (round == 0) {
            ASSERT_TRUE(w.Find("Phone/Gifts/Window/Panel/Card")->activeSelf());
            EXPECT_TRUE(w.Tap("Phone/Gifts/Window/Panel/Card/Collect"));
            w.Frames(2);
        } else {
            EXPECT_TRUE(w.Find("Phone/Gifts/Window/Panel/NoGifts")->activeSelf());
        }
    }
    // A second payment would bring this to 1500.
    EXPECT_EQ(collected, 750);
}

TEST_F(BackendTest, FiftyConcurrentRedemptionsOfAOneUseCodePayOnce) {
    const std::string code = PutGift("*9090#", 1, 100);
    int done = 0, paid = 0;
    // All fifty requests are sent before the first is waited for, so that they compete for the
    // single use. Every answer raises done, failed ones included, so the wait can end; paid counts
    // just those that parse and have a gift in the first slot.
    for (int i = 0; i < 50; ++i) {
        net::HttpRequest post;
        post.method = "POST";
        post.url = *url_ + "/_webservices/gift.php";
        post.body = net::FormEncode({{"email", code}});
        http.Send(post, [&](const net::HttpResponse& r) {
            ++done;
            NorvaGames::GiftSlots gifts{};
            if (r.Ok() && NorvaGames::ParseGiftReply(r.body, gifts) && gifts[0].isFull) ++paid;
        });
    }
    ASSERT_TRUE(Until([&] {
        http.Poll();
        return done == 50;
    }));
    EXPECT_EQ(paid, 1);
}

TEST_F(BackendTest, EventsQueuedBeforeAKillArriveOnceAfterTheRestart) {
    const fs::path folder = *dir_ / "game-data";
    fs::create_directories(folder);
    bool loggedIn = false;
    backend->LoginWithCustomID(
        *backend, "device-events", [&](const std::string&) { loggedIn = true; },
        [](const std::string&) {});
    ASSERT_TRUE(Until([&] { return loggedIn; }));
    // Other cases share this database, so the events are counted as a difference from here.
    const int before = StoredEvents("progression");
    {
        // The inner block is the life of the first game process. Its end destroys the queue while
        // the batch is still being sent, which plays the part of the kill.
        services::QueuedAnalytics queue(folder);
        services::Analytics::Install(&queue);
        for (int checkpoint = 1; checkpoint <= 3; ++checkpoint) {
            queue.AddProgressionEvent(
                {services::ProgressionStatus::Start, {"1", std::to_string(checkpoint)}});
        }
        queue.Pump();
        ASSERT_TRUE(queue.Sending());
        // The queue is about to go out of scope, so the global pointer to it is cleared first.
        services::Analytics::Install(nullptr);
    }
    // The batch is on its way when the game dies: the server stores it, and its answer finds
    // no one to take it.
    ASSERT_TRUE(Until([&] {
        http.Poll();
        return http.InFlight() == 0;
    }));
    EXPECT_EQ(StoredEvents("progression") - before, 3);

    // Reading the same folder brings back all three events, because they leave the queue on an
    // answer and not on sending. The restarted queue therefore sends them a second time.
    services::QueuedAnalytics restarted(folder);
    EXPECT_EQ(restarted.Queued(), 3) << "nothing left the queue without an answer";
    services::Analytics::Install(&restarted);
    ASSERT_TRUE(Until([&] { return restarted.Queued() == 0; }));
    services::Analytics::Install(nullptr);
    // The server has now received each event twice, so a count of 3 and not 6 shows that it
    // recognises the repeated ones.
    EXPECT_EQ(StoredEvents("progression") - before, 3);
}

// The game reads its remote configuration through the analytics client: the caller's default
// until the backend's answer is in, the seeded value after it, and the default for good when
// the backend cannot be reached.
TEST_F(BackendTest, TheRemoteConfigurationReadsTheDefaultUntilTheBackendAnswers) {
    struct Case {
        const char* name;
        bool reachable;
        const char* served;  // what "CServer" reads once the request is over
    };
    for (const Case c : {Case{"the backend answers", true, "koocheh"},
                         Case{"the backend is down", false, "default"}}) {
        SCOPED_TRACE(c.name);
        services::GameBackend down("http://127.0.0.1:1");
        // Each pass installs its own backend, and the end of the loop body puts the fixture's
        // back, because down is destroyed with each pass.
        services::GameBackend::Install(c.reachable ? backend.get() : &down);
        services::QueuedAnalytics analytics({});
        services::Analytics::Install(&analytics);
        services::AnalyticsClient& client = services::Analytics::Client();
        client.Initialize({"koocheh", ""});
        // Checked before the world is stepped, so the answer cannot have been taken in yet and the
        // caller's default must be returned.
        EXPECT_FALSE(client.IsRemoteConfigsReady());
        EXPECT_EQ(client.GetRemoteConfigsValueAsString("CServer", "default"), "default");
        // A failed request never makes the configuration ready, so the log line is the second way
        // out; without it the unreachable case would wait for the full time limit.
        const bool answered = Until([&] {
            return client.IsRemoteConfigsReady() || w.Logged("Analytics: no remote configuration");
        });
        EXPECT_TRUE(answered);
        EXPECT_EQ(client.IsRemoteConfigsReady(), c.reachable);
        EXPECT_EQ(client.GetRemoteConfigsValueAsString("CServer", "default"), c.served);
        EXPECT_EQ(client.GetRemoteConfigsValueAsString("NotConfigured", "default"), "default");
        services::Analytics::Install(nullptr);
        services::GameBackend::Install(backend.get());
    }
}

TEST_F(BackendTest, ThePromotionListAndItsPostersReachTheMenu) {
    const fs::path folder = *dir_ / "promotion-data";
    fs::create_directories(folder);
    // Set before the scene loads, so that the posters fetched during start-up are stored in and
    // read from this folder.
    engine::SetDataFolderForAssets(folder);
    ASSERT_TRUE(w.LoadScene("Core"));
    auto* system = TaveliPT::PromoteSystem::Instance();
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(Until([&] { return system->IsReady(); }));
    EXPECT_TRUE(system->isBannerReady);
    EXPECT_EQ(system->banner.bannerType, TaveliPT::BannerInfo::Type::FreeCoin);
    ASSERT_EQ(system->games.size(), 3u) << "the game's own entry is left out";
    for (const auto& game : system->games) {
        EXPECT_FALSE(game.image.empty()) << game.id;
        // The list holds asset names and not full paths, so each is resolved as the game would do
        // it before the file is looked for.
        EXPECT_TRUE(fs::exists(engine::ResolveAsset(w.world().contentRoot(), game.image)))
            << game.image;
    }
    system->ShowBanner();
    EXPECT_TRUE(w.Find("Core/Promotion/Banner")->activeSelf());
    // This setting is global and outlives the fixture, while the folder is deleted with the suite,
    // so it is reset for whatever runs next.
    engine::SetDataFolderForAssets({});
}

}  // namespace
