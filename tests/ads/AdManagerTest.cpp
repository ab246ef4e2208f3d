/*
 * Plays scripted ad sessions against InterestialAdManager and compares the answers its callers get
 * with the number of shows each placement was asked for. Each row of kCases is a small script; the
 * one test body reads it line by line and turns each step into a request, a network event or a
 * move of game or wall-clock time. The scripted network and the settable clock are installed
 * before the scene loads, so the manager and its two adapters meet them from the start.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "ads/AdTiming.h"
#include "ads/InterestialAdManager.h"
#include "core/SavedKeys.h"
#include "platform/device/WallClock.h"
#include "platform/services/ScriptedAdNetwork.h"

namespace {

// Two adapters in priority order: A keeps an ad object per placement, B listens globally.
nlohmann::json AdsScene(bool timing, int mask) {
    using nlohmann::json;
    // The numbers the cases count on: two rewarded ads a day and, when `timing` is set, 300 s
    // between them. The mask has one bit per adapter in list order, so 1 switches off A and 2
    // switches off B.
    return {{"objects",
             {{{"name", "Ads"},
               {"components",
                {{{"type", "AdTiming"}, {"LimitCount", 2}},
                 {{"type", "InterestialAdManager"},
                  {"adSystems", {"Ads/A", "Ads/B"}},
                  {"TimingAd", timing},
                  {"TimeToShow", 300}},
                 {{"type", "StartActions"},
                  {"actions",
                   {{{"target", "Ads"},
                     {"component", "InterestialAdManager"},
                     {"call", "SetDisabledSystems"},
                     {"arg", mask}}}}}}},
               {"children",
                {{{"name", "A"},
                  {"components",
                   {{{"type", "AdObjectAdapter"},
                     {"AppId", "app"},
                     {"RewardAd_ID", "a-reward"},
                     {"Force_ID", "a-force"}}}}},
                 {{"name", "B"},
                  {"components",
                   {{{"type", "AdListenerAdapter"},
                     {"AppId", "app"},
                     {"RewardAd_ID", "b-reward"},
                     {"Force_ID", "b-force"}}}}}}}}}}};
}

// A script must bring each request to an answer before it ends, because the test expects as many
// results as requests.
struct Case {
    const char* name;
    bool timing;
    int mask;
    // One step a line: "ask" / "force" (a request), "load P", "reward P", "close P",
    // "close+ P" (the listener hears the reward earned), "showfail P", "error P",
    // "wait S" (game seconds), "clock S" (wall-clock seconds).
    const char* steps;
    // The results of the requests, in order, and the shows each placement was asked for.
    const char* results;
    // Pairs of "placement:count" separated by spaces. A placement left out is not compared.
    const char* shows;
};

// The clock starts at 23:58. In the midnight case 119 s lead to 23:59:59, still ReachLimit, and
// one more second to the new day, where the ad loaded earlier is shown. The new-year case steps
// back a day first, to 31 December. In the spacing case 200 s are fewer than 300 and fail, while
// 200 + 101 = 301 s pass; the forced request in between fails for want of a loaded ad and does not
// restart the wait. A closed interstitial is CancelledByUser from adapter A but Showed from B.
const Case kCases[] = {
    {"a rewarded ad watched to its end is shown, one closed early is cancelled", false, 0,
     "load a-reward\nask\nreward a-reward\nclose a-reward\nload a-reward\nask\nclose a-reward",
     "Showed CancelledByUser", "a-reward:2 b-reward:0"},
    {"nothing loaded fails without asking to show", false, 0, "ask", "Failed",
     "a-reward:0 b-reward:0"},
    {"the daily limit holds until local midnight", false, 0,
     "load a-reward\nask\nreward a-reward\nclose a-reward\n"
     "load a-reward\nask\nreward a-reward\nclose a-reward\nload a-reward\nask\n"
     "clock 119\nask\nclock 1\nask\nreward a-reward\nclose a-reward",
     "Showed Showed ReachLimit ReachLimit Showed", "a-reward:3 b-reward:0"},
    {"the daily limit starts again on the first day of the year", false, 0,
     "clock -86400\nload b-reward\nask\nclose+ b-reward\nload b-reward\nask\nclose+ b-reward\n"
     "ask\nclock 86400\nload b-reward\nask\nclose+ b-reward",
     "Showed Showed ReachLimit Showed", "a-reward:0 b-reward:3"},
    {"cancelled and failed ads do not count towards the limit", false, 0,
     "load a-reward\nask\nclose a-reward\nload a-reward\nask\nshowfail a-reward\n"
     "load a-reward\nask\nreward a-reward\nclose a-reward\nload b-reward\nask\nclose+ b-reward\n"
     "load b-reward\nask",
     "CancelledByUser Failed Showed Showed ReachLimit", "a-reward:3 b-reward:1"},
    {"a second rewarded request within the spacing fails; a forced one does not move it", true, 0,
     "load a-force\nforce\nclose a-force\nload a-reward\nask\nreward a-reward\nclose a-reward\n"
     "load a-reward\nwait 200\nask\nforce\nwait 101\nask\nreward a-reward\nclose a-reward",
     "CancelledByUser Showed Failed Failed Showed", "a-reward:2 a-force:1 b-reward:0"},
    {"mask 1 switches the first adapter off", false, 1,
     "load a-reward\nload b-reward\nask\nclose+ b-reward", "Showed", "a-reward:0 b-reward:1"},
    {"an adapter with only the other kind of ad hands the request to the next", false, 0,
     "load a-force\nload b-reward\nask\nclose+ b-reward", "Showed",
     "a-reward:0 a-force:0 b-reward:1"},
    {"only a forced ad, and no other adapter: a rewarded request fails", false, 2,
     "load a-force\nask\nforce\nclose a-force", "Failed CancelledByUser", "a-reward:0 a-force:1"},
    {"an error clears the placement of the listening adapter, and does not end a show", false, 1,
     "load b-reward\nerror b-reward\nask\nload b-reward\nask\nerror b-reward\nclose+ b-reward",
     "Failed Showed", "b-reward:1"},
    {"an adapter that reports twice reaches the caller once", false, 0,
     "load a-reward\nask\nreward a-reward\nclose a-reward\nclose a-reward\nshowfail a-reward",
     "Showed", "a-reward:1"},
    {"a listening interstitial closed counts as shown", false, 1,
     "load b-force\nforce\nclose b-force", "Showed", "b-force:1"},
};

// Each row runs as a test with its own world, network and clock, so limits and loaded ads do not
// carry over.
class AdManagerTable : public ::testing::TestWithParam<Case> {};

TEST_P(AdManagerTable, Requests) {
    const Case& c = GetParam();
    TestWorld w;
    services::ScriptedAdNetwork network;
    services::AdNetwork::Install(&network);
    // 2027-01-01 23:58 local time, a minute and more before the day turns.
    device::SettableClock clock(device::CalendarSeconds(2027, 1, 1, 23, 58) - 12600, 12600);
    // The offset of 12600 s is three and a half hours, so 23:58 local is 20:28 UTC. Subtracting it
    // in the line above turns the local time into the seconds the clock holds.
    device::ScopedWallClock scoped(clock);
    ASSERT_TRUE(w.LoadJson(AdsScene(c.timing, c.mask)));
    // Lets StartActions apply the mask before the first request.
    w.Frames(2);
    InterestialAdManager* manager = InterestialAdManager::Instance();
    ASSERT_NE(manager, nullptr);

    std::vector<std::string> results;
    int completed = 0;
    manager->OnAdCompleted.Add([&](AdShowResult, const std::string&) { ++completed; });
    int requests = 0;
    std::istringstream steps(c.steps);
    std::string line;
    while (std::getline(steps, line)) {
        std::istringstream words(line);
        std::string verb, arg;
        // Steps without an argument, such as "ask", leave `arg` empty.
        words >> verb >> arg;
        if (verb == "ask" || verb == "force") {
            ++requests;
            // The answer may come during this call, as when nothing is loaded, or only at a later
            // "close" or "showfail" step. The scripts keep one request open at a time, so the
            // order of answers is the order of requests.
            manager->ShowAd(
                [&results](AdShowResult r, const std::string& name) {
                    EXPECT_EQ(name, "");
                    // The enumerator's value is the index into the table of names, so the two must
                    // stay in the same order.
                    results.push_back(std::string(engine::EnumNames<AdShowResult>::names[int(r)]));
                },
                "free_coin", verb == "force");
        } else if (verb == "load") {
            network.Loaded(arg);
        } else if (verb == "reward") {
            network.Rewarded(arg);
        } else if (verb == "close" || verb == "close+") {
            // Only "close+" tells the listening adapter that the reward was earned. Adapter A
            // learns it from a separate "reward" step before the close.
            network.Closed(arg, verb == "close+");
        } else if (verb == "showfail") {
            network.ShowFailed(arg, 3);
        } else if (verb == "error") {
            network.Error(arg, "no fill");
        } else if (verb == "wait") {
            // Moves game time, which the spacing is measured in; the daily limit follows the
            // "clock" step instead.
            w.Seconds(std::stof(arg));
        } else if (verb == "clock") {
            // A negative argument turns the clock back, as in "clock -86400".
            clock.Advance(std::stol(arg));
        } else {
            // A misspelt step stops the case here instead of being passed over and showing up as a
            // puzzling result.
            FAIL() << "unknown step " << line;
        }
    }
    std::string joined;
    for (const std::string& r : results) joined += (joined.empty() ? "" : " ") + r;
    EXPECT_EQ(joined, c.results) << c.name;
    // Catches a request left without an answer as well as one answered twice.
    EXPECT_EQ(static_cast<int>(results.size()), requests) << c.name << ": one answer a request";

    std::istringstream expected(c.shows);
    std::string pair;
    while (expected >> pair) {
        // "a-reward:2" splits into the placement "a-reward" and the expected count 2.
        const std::string placement = pair.substr(0, pair.find(':'));
        EXPECT_EQ(network.Shows(placement), std::stoi(pair.substr(pair.find(':') + 1)))
            << c.name << ": " << placement;
    }
    // A flag left set after any outcome, including failures and cancelled ads, would make the game
    // believe an ad is still on screen.
    EXPECT_FALSE(InterestialAdManager::IsAdOnRunning()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Ads, AdManagerTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so the index is used and the readable name goes into the failure
                             // messages.
                             return "case" + std::to_string(info.index);
                         });

}  // namespace
