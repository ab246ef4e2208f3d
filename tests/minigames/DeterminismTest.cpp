// Each workplace, played for 60 s of game time twice from one seed with the same input, ends in
// the same state: every object's place and active flag, the coins and the log. The seeded
// play-through scripts rely on a round being a function of its seed and its input.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "economy/CoinSystem.h"
#include "platform/device/WallClock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"

namespace {

void Describe(const engine::GameObject& o, const std::string& parent,
              std::vector<std::string>& out) {
    const std::string path = parent.empty() ? o.name : parent + "/" + o.name;
    const engine::Vec2 p = o.transform.position();
    char line[160];
    std::snprintf(line, sizeof line, " %d %.6f %.6f", o.activeSelf() ? 1 : 0, p.x, p.y);
    out.push_back(path + line);
    for (const auto& child : o.Children()) Describe(*child, path, out);
}

// One round: the tutorial already seen, a tap on alternate halves of the screen every 1.5 s
// (the figure walks there), 60 s of game time. Every line of the state it ends in.
std::vector<std::string> Play(const std::string& scene) {
    TestWorld w(7);
    // The offline pay logs the minutes away by the calendar clock: one fixed date for every run.
    device::SettableClock clock(device::CalendarSeconds(2027, 1, 3, 12));
    device::ScopedWallClock fixedDate(clock);
    w.plain.SetInt(scene, 1);
    EXPECT_TRUE(w.LoadScene(scene));
    for (int step = 0; step < 40; ++step) {
        engine::Input::SetPointer({step % 2 ? 1500.0f : 420.0f, 520.0f + 30.0f * (step % 3)});
        engine::Input::SetPointerHeld(true);
        w.Frames(1);
        engine::Input::BeginFrame();
        engine::Input::SetPointerHeld(false);
        w.Seconds(1.5f - 1.0f / 30);
        engine::Input::BeginFrame();
    }
    std::vector<std::string> state;
    for (engine::Scene* s : w.world().Scenes())
        for (const auto& root : s->Roots()) Describe(*root, "", state);
    state.push_back("coins " + std::to_string(CoinSystem::Coin()));
    for (const engine::LogLine& line : engine::Log::Captured()) state.push_back("log " + line.text);
    return state;
}

TEST(Determinism, EveryWorkplacePlaysTheSameTwiceFromOneSeed) {
    for (const char* scene :
         {"GamePlay_1", "GamePlay_2", "GamePlay_3", "GamePlay_4", "GamePlay_5"}) {
        SCOPED_TRACE(scene);
        const std::vector<std::string> first = Play(scene);
        const std::vector<std::string> second = Play(scene);
        ASSERT_GT(first.size(), 10u);
        EXPECT_EQ(first.size(), second.size());
        for (std::size_t i = 0; i < first.size() && i < second.size(); ++i) {
            if (first[i] != second[i]) {
                ADD_FAILURE() << "first difference: " << first[i] << " | " << second[i];
                break;
            }
        }
    }
}

}  // namespace
