// Entering the story street at a late checkpoint: the build of the scene, the replay of the
// recorded history into the event manager and the start of 1,000 triggers of the three kinds,
// with 500 and with 5,000 recorded events; and adding an event during play, with the same 1,000
// triggers and 500 and 5,000 events already listed, once more on the game's SQLite store, and
// with 250 and 8,000 further multi-triggers. Each notification reaches only the triggers that
// name its event, so adding one that no trigger names costs a few microseconds whatever the
// number of triggers. The growth from 500 to 5,000 events is printed at the end: about 10x at
// most when the entry is linear in the history, and none for adding an event.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestWorld.h"
#include "core/SavedKeys.h"
#include "core/UserData.h"
#include "platform/engine/SceneLoader.h"
#include "platform/store/Preferences.h"
#include "platform/store/SqliteStore.h"
#include "story/EventManager.h"
#include "story/StoryData.h"

namespace {

using nlohmann::json;

constexpr int kEpisodes = 5;
constexpr int kCheckPoints = 10;
constexpr int kTriggers = 1000;

// Recorded names vary in case and spacing, as authored ones do.
std::string EventName(int i) {
    return (i % 3 == 0 ? "Event Number " : "event number ") + std::to_string(i) +
           (i % 5 == 0 ? " " : "");
}

json CheckPoints() {
    json cps = json::array();
    for (int c = 0; c < kCheckPoints; ++c) {
        cps.push_back({{"Name", "cp" + std::to_string(c)},
                       {"InGameTask", ""},
                       {"SpawnCustomPos", false},
                       {"CustomX", 0},
                       {"EnvironmentIndex", 0}});
    }
    return cps;
}

// `events` recorded events spread evenly over every checkpoint of every episode.
json Episodes(int events) {
    const int slots = kEpisodes * kCheckPoints;
    json episodes = json::array();
    int next = 0;
    for (int e = 0; e < kEpisodes; ++e) {
        json datas = json::array();
        for (int c = 0; c < kCheckPoints; ++c) {
            const int slot = e * kCheckPoints + c;
            const int end = events * (slot + 1) / slots;
            json names = json::array();
            for (; next < end; ++next) names.push_back(EventName(next));
            datas.push_back({{"Name", "E" + std::to_string(e) + "_C_" + std::to_string(c)},
                             {"CheckPointIndex", c},
                             {"Events", names}});
        }
        episodes.push_back(
            {{"Name", "E" + std::to_string(e)},
             {"CheckPoints", CheckPoints()},
             {"Data",
              {{"Name", "E" + std::to_string(e)}, {"Recording", false}, {"Datas", datas}}}});
    }
    return episodes;
}

// The story objects and 1,000 triggers, a third of each kind, each over a group of two
// objects; their names refer to recorded events and to some that never happen. `multis` more
// multi-triggers wait for other events.
json Street(int events, int multis = 0) {
    json objects = json::array();
    for (int t = 0; t < kTriggers + multis; ++t) {
        const std::string name = "T" + std::to_string(t);
        const json group = {name + "/A", name + "/B"};
        const auto ev = [&](int k) { return EventName((t * 7 + k) % (events + events / 4)); };
        json component;
        if (t < kTriggers && t % 3 == 0) {
            component = {{"type", "EventTrigger"},
                         {"Events",
                          {{{"Name", ev(0)}, {"Objects", group}, {"GoActive", true}},
                           {{"Name", ev(1)}, {"Objects", group}, {"GoActive", false}}}}};
        } else if (t < kTriggers && t % 3 == 1) {
            component = {{"type", "EventTriggerBetween"},
                         {"Event",
                          {{"StartName", ev(0)},
                           {"EndName", ev(11)},
                           {"Objects", group},
                           {"GoActive", true}}}};
        } else {
            component = {{"type", "EventTrigger_Multi"},
                         {"Event",
                          {{"StartName", {ev(0), ev(3), ev(5)}},
                           {"EndName", {ev(13)}},
                           {"Objects", group},
                           {"GoActive", true}}}};
        }
        objects.push_back({{"name", name},
                           {"components", {component}},
                           {"children", {{{"name", "A"}}, {{"name", "B"}}}}});
    }
    objects.push_back(
        {{"name", "Story"},
         {"components",
          {{{"type", "EventManager"}},
           {{"type", "StoryData"}, {"SaveName", "Main"}, {"Episodes", Episodes(events)}}}}});
    return {{"objects", objects}};
}

void SaveLatePosition() {
    UserData::SetInt(SavedKeys::StoryEpisodeKey("Main"), kEpisodes - 1);
    UserData::SetInt(SavedKeys::StoryCheckPointKey("Main"), kCheckPoints - 1);
}

void BM_EnterStory(benchmark::State& state) {
    const int events = static_cast<int>(state.range(0));
    TestWorld w;
    engine::Log::SetCapture(false);
    SaveLatePosition();
    const json street = Street(events);
    std::size_t replayed = 0;
    for (auto _ : state) {
        auto scene = w.world().loader().Build(street, "Street.json", "Street");
        // Awake and enabling (between-triggers evaluate), then the start: replay, other triggers.
        w.world().AdoptScene(std::move(scene), engine::LoadSceneMode::Single);
        w.Frames(1);
        state.PauseTiming();
        replayed = GameEvents::EventManager::Instance()->Events().size();
        w.LoadJson({{"objects", json::array()}}, "Empty");
        state.ResumeTiming();
    }
    state.counters["replayed"] = static_cast<double>(replayed);
}

// The game's own saved preferences in a fresh folder, in place of the test's memory stores.
class SqliteStores {
public:
    SqliteStores() {
        char folder[] = "/tmp/koocheh-bench-XXXXXX";
        if (!mkdtemp(folder)) return;
        dir_ = folder;
        prefs_ = store::SqlitePreferences::Open(dir_);
        if (prefs_) store::Preferences::Install(&prefs_->Plain(), &prefs_->Protected());
    }
    ~SqliteStores() {
        prefs_.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    bool ok() const { return prefs_ != nullptr; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<store::SqlitePreferences> prefs_;
};

// Events no trigger names, with `events` already listed and `multis` multi-triggers beyond the
// 1,000 triggers, on the memory stores or on the SQLite file the game plays on.
void AddEvents(benchmark::State& state, int events, int multis, bool sqlite) {
    TestWorld w;
    engine::Log::SetCapture(false);
    std::unique_ptr<SqliteStores> stores;
    if (sqlite) {
        stores = std::make_unique<SqliteStores>();
        if (!stores->ok()) {
            state.SkipWithError("cannot open the SQLite store");
            return;
        }
    }
    SaveLatePosition();
    w.LoadJson(Street(events, multis), "Street");
    w.Frames(1);
    GameEvents::EventManager& manager = *GameEvents::EventManager::Instance();
    const std::size_t listed = manager.Events().size();
    int k = 0;
    for (auto _ : state) manager.AddEvent("Played Event " + std::to_string(k++), false);
    state.counters["listed_before"] = static_cast<double>(listed);
    w.LoadJson({{"objects", json::array()}}, "Empty");
}

void BM_AddEventDuringPlay(benchmark::State& state) {
    AddEvents(state, static_cast<int>(state.range(0)), 0, false);
}

void BM_AddEventSqliteStore(benchmark::State& state) {
    AddEvents(state, 500, 0, true);
}

void BM_AddEventMultiTriggers(benchmark::State& state) {
    AddEvents(state, 500, static_cast<int>(state.range(0)), false);
}

void BM_IsExistEvent(benchmark::State& state) {
    TestWorld w;
    engine::Log::SetCapture(false);
    SaveLatePosition();
    w.LoadJson(Street(5000), "Street");
    w.Frames(1);
    const GameEvents::EventManager& manager = *GameEvents::EventManager::Instance();
    int k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager.IsExistEvent(" EVENT NUMBER " + std::to_string(k)));
        k = (k + 37) % 6000;
    }
}

// Console output, plus the times kept for the growth line at the end.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    GrowthReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        // With --benchmark_repetitions the median stands for the run.
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && !medians.count(r.run_name.str())) {
                times[r.run_name.str()] = r.GetAdjustedRealTime();
            } else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                times[r.run_name.str()] = r.GetAdjustedRealTime();
                medians.insert(r.run_name.str());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::set<std::string> medians;
};

}  // namespace

BENCHMARK(BM_EnterStory)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddEventDuringPlay)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddEventSqliteStore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddEventMultiTriggers)->Arg(250)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IsExistEvent)->Unit(benchmark::kNanosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto growth = [&](const char* what, const std::string& name, const char* unit,
                            const char* expected) {
        const auto small = reporter.times.find(name + "/500");
        const auto large = reporter.times.find(name + "/5000");
        if (small == reporter.times.end() || large == reporter.times.end() || small->second <= 0)
            return;
        std::printf("%s, 500 -> 5,000 recorded events: %.3f %s -> %.3f %s, growth %.2fx (%s)\n",
                    what, small->second, unit, large->second, unit, large->second / small->second,
                    expected);
    };
    growth("Entering the story", "BM_EnterStory", "ms", "linear: about 10x at most");
    growth("AddEvent during play, 1,000 triggers", "BM_AddEventDuringPlay", "us",
           "no scan of the list: near 1x");
    benchmark::Shutdown();
    return 0;
}
