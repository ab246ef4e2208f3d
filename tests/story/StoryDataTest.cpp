/*
 * Checks how the story position moves and how the list of past events is rebuilt from it. A test
 * saves an episode and checkpoint, loads a story scene and runs a frame, in which the story
 * corrects the position if needed and replays the recorded events before it. Reaching a checkpoint
 * then saves the next position, reports it to analytics and notifies listeners. The save has to
 * come before the load, and the listeners for the replay between the load and the first frame.
 */
#include "story/StoryData.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "StoryScene.h"
#include "TestWorld.h"
#include "platform/services/AnalyticsClient.h"
#include "story/EventManager.h"

namespace {

using namespace storytest;
using GameEvents::EventManager;
using Position = std::pair<std::int32_t, std::int32_t>;

// Episodes of 3, 2 and 4 checkpoints, with nothing recorded.
json ThreeEpisodes() {
    // The lengths differ so that using the wrong episode's count shows: checkpoint 1 ends E1 but
    // not E0 or E2.
    return json::array({EpisodeEntry("E0", 3, CheckPointAsset("E0", {})),
                        EpisodeEntry("E1", 2, CheckPointAsset("E1", {})),
                        EpisodeEntry("E2", 4, CheckPointAsset("E2", {}))});
}

class StoryDataTest : public ::testing::Test {
protected:
    // Analytics keeps a pointer to the member, which is already built when the constructor body
    // runs.
    StoryDataTest() { services::Analytics::Install(&analytics); }
    // Runs before the members are destroyed. As analytics goes before w, a report made while the
    // world is torn down would otherwise reach a dead object.
    ~StoryDataTest() override { services::Analytics::Install(nullptr); }

    // Loads the story at a saved position and lets it start (the replay).
    StoryData* Enter(const json& episodes, Position saved) {
        SavePosition(saved.first, saved.second);
        if (!w.LoadJson(StoryScene(episodes), "Street")) return nullptr;
        w.Frames(1);
        return StoryData::Instance();
    }

    TestWorld w;
    services::MemoryAnalytics analytics;
};

TEST_F(StoryDataTest, ReachCheckPointAdvancesSavesReportsAndRaises) {
    struct Case {
        Position from;
        Position to;
    };
    const Case cases[] = {
        {{0, 0}, {0, 1}},  // within an episode
        {{0, 2}, {1, 0}},  // past the last checkpoint of episode 0
        {{1, 1}, {2, 0}}, {{2, 2}, {2, 3}},
        {{2, 3}, {2, 3}},  // the final checkpoint of the last episode is sticky
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from.first << "," << c.from.second);
        // Cleared before entering, not after, so the single report expected below also shows that
        // entering a saved position reports nothing.
        analytics.Clear();
        StoryData* story = Enter(ThreeEpisodes(), c.from);
        ASSERT_NE(story, nullptr);
        std::vector<Position> raised;
        story->OnReachCheckPoint.Add([&](std::int32_t e, std::int32_t cp) {
            raised.push_back({e, cp});
            // Listeners already read the new position.
            EXPECT_EQ(SavedPosition(), Position(e, cp));
        });
        story->ReachCheckPoint(false);
        EXPECT_EQ(SavedPosition(), c.to);
        // Exactly one notification, also at the final checkpoint, where the position stays at (2,
        // 3) but is still saved, reported and raised.
        EXPECT_EQ(raised, std::vector<Position>{c.to});
        ASSERT_EQ(analytics.progressions.size(), 1u);
        EXPECT_EQ(analytics.progressions[0].status, services::ProgressionStatus::Start);
        EXPECT_EQ(
            analytics.progressions[0].levels,
            (std::vector<std::string>{std::to_string(c.to.first), std::to_string(c.to.second)}));
    }
}

// E2 has checkpoints 0 to 3, so (2, 3) is the end and each of the five advances must leave it
// there.
TEST_F(StoryDataTest, StickyFinalCheckpointStaysOverManyAdvances) {
    StoryData* story = Enter(ThreeEpisodes(), {2, 3});
    ASSERT_NE(story, nullptr);
    for (int i = 0; i < 5; ++i) story->ReachCheckPoint(false);
    EXPECT_EQ(SavedPosition(), Position(2, 3));
    EXPECT_EQ(story->GetCurrentCheckpoint()->Name, "E2-3");
}

TEST_F(StoryDataTest, ReachingKeepsPlayEventsUnlessAskedToLoadTheNextCheckpoint) {
    const json episodes = json::array(
        {EpisodeEntry("E0", 3, CheckPointAsset("E0", {{0, {"first"}}, {1, {"second"}}}))});
    // Entering at (0, 1) replays checkpoint 0 alone, so the list starts as "first".
    StoryData* story = Enter(episodes, {0, 1});
    ASSERT_NE(story, nullptr);
    EventManager* events = EventManager::Instance();
    events->AddEvent("played", false);

    story->ReachCheckPoint(false);
    // The position is now (0, 2), yet "second" from checkpoint 1 is not filled in: without
    // loading, the list stays as play left it.
    EXPECT_EQ(events->Events(), (std::vector<std::string>{"first", "played"}));

    // The position stays at the final checkpoint (0, 2), but the list is rebuilt, which drops
    // "played" and brings in "second".
    story->ReachCheckPoint(true);  // rebuilt from the recorded history of (0, 2)
    EXPECT_EQ(events->Events(), (std::vector<std::string>{"first", "second"}));
}

// The index is exclusive and the entries are not sorted. GetEvents(3) walks them as listed, takes
// c, a, b1 and b2, and skips d, whose index is 3 itself.
TEST(CheckPointDataTest, GetEventsHoldsOnlyEarlierCheckpointsInListOrder) {
    CheckPointData data;
    data.Name = "E0";
    data.Datas = {{"E0_C_2", 2, {"c"}},
                  {"E0_C_0", 0, {"a"}},
                  {"E0_C_3", 3, {"d"}},
                  {"E0_C_1", 1, {"b1", "b2"}}};
    EXPECT_TRUE(data.GetEvents(0).empty());
    EXPECT_EQ(data.GetEvents(1), (std::vector<std::string>{"a"}));
    EXPECT_EQ(data.GetEvents(3), (std::vector<std::string>{"c", "a", "b1", "b2"}));
}

TEST_F(StoryDataTest, EnteringReplaysEarlierEpisodesThenEarlierCheckpointsInOrder) {
    // Entries out of checkpoint order: earlier episodes replay in list order regardless.
    const json episodes = json::array({
        EpisodeEntry("E0", 2, CheckPointAsset("E0", {{1, {"E0 Late"}}, {0, {"E0 Early "}}})),
        EpisodeEntry("E1", 2, CheckPointAsset("E1", {{0, {"e1a"}}, {1, {"e1b"}}})),
        EpisodeEntry("E2", 3, CheckPointAsset("E2", {{1, {"e2b"}}, {0, {"e2a"}}})),
        EpisodeEntry("E3", 1, CheckPointAsset("E3", {{0, {"e3a"}}})),
    });
    SavePosition(2, 1);
    // Loaded by hand instead of through Enter, which would run the first frame, and with it the
    // replay, before the listeners below are attached.
    ASSERT_TRUE(w.LoadJson(StoryScene(episodes), "Street"));
    std::vector<std::string> heard;
    EventManager::Instance()->OnStartTriggerEvent.Add([&](const std::string& n, bool isAuto) {
        heard.push_back(n + (isAuto ? "/auto" : "/play"));
    });
    EventManager::Instance()->OnAddNewTriggerEvent.Add(
        [&](const std::string& n, bool) { heard.push_back(n + "/new"); });
    w.Frames(1);

    // Position (2, 1) takes all of E0 and E1, then from E2 only checkpoint 0. "e2b" belongs to the
    // current checkpoint and E3 lies ahead.
    EXPECT_EQ(EventManager::Instance()->Events(),
              (std::vector<std::string>{"E0 Late", "E0 Early ", "e1a", "e1b", "e2a"}));
    // Replayed events raise the start notification with the flag set and never the new one. The
    // names come trimmed and in lower case, while the list above keeps "E0 Early " as written.
    EXPECT_EQ(heard, (std::vector<std::string>{"e0 late/auto", "e0 early/auto", "e1a/auto",
                                               "e1b/auto", "e2a/auto"}));
    // The same history can be computed from a position without replaying it.
    EXPECT_EQ(StoryData::Instance()->GetEpisodeEvents(2, 1), EventManager::Instance()->Events());
    EXPECT_EQ(SavedPosition(), Position(2, 1));
}

TEST_F(StoryDataTest, CurrentCheckpointIsTheSavedOne) {
    StoryData* story = Enter(ThreeEpisodes(), {2, 1});
    ASSERT_NE(story, nullptr);
    const StoryData::Episode::CheckPoint* cp = story->GetCurrentCheckpoint();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->Name, "E2-1");
    EXPECT_EQ(cp->InGameTask, "task 1");
    EXPECT_TRUE(cp->SpawnCustomPos);
    EXPECT_FLOAT_EQ(cp->CustomX, 10.0f);
    EXPECT_EQ(cp->EnvironmentIndex, 1);
}

TEST_F(StoryDataTest, SavedPositionOutsideShrunkTablesIsClampedWithOneLine) {
    struct Case {
        Position saved;
        Position played;
    };
    // An episode past the end discards the saved checkpoint too, so (3, 0) becomes (2, 3) and not
    // (2, 0). A negative episode goes back to the very start: (-1, 2) does not keep its 2.
    const Case cases[] = {
        {{5, 3}, {2, 3}},  // episodes removed: the last checkpoint of the last episode
        {{3, 0}, {2, 3}},  {{1, 9}, {1, 1}},  // checkpoints removed: the episode's last checkpoint
        {{-1, 2}, {0, 0}},                    // a corrupt negative value
        {{0, -4}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "saved " << c.saved.first << "," << c.saved.second);
        engine::Log::ClearCaptured();
        StoryData* story = Enter(ThreeEpisodes(), c.saved);
        ASSERT_NE(story, nullptr);
        // The corrected position is also written to the save, so it does not remain outside the
        // tables.
        EXPECT_EQ(SavedPosition(), c.played);
        EXPECT_EQ(w.Count("is outside the story"), 1);
        EXPECT_EQ(w.ErrorLines(), 1);
        EXPECT_EQ(story->GetCurrentCheckpoint()->Name,
                  "E" + std::to_string(c.played.first) + "-" + std::to_string(c.played.second));
    }
    // The last valid position must pass without a complaint, which guards the upper bound against
    // being off by one.
    engine::Log::ClearCaptured();
    Enter(ThreeEpisodes(), {2, 3});
    EXPECT_EQ(w.ErrorLines(), 0);
}

TEST_F(StoryDataTest, EventsRaisedInPlayAreNotRecordedWithoutRecording) {
    // The asset asks for recording, but the game was not started to record.
    const json episodes =
        json::array({EpisodeEntry("E0", 2, CheckPointAsset("E0", {{0, {"a"}}}, true))});
    StoryData* story = Enter(episodes, {0, 1});
    ASSERT_NE(story, nullptr);
    // The inline asset has no file, so its text form in memory is compared before and after play.
    const std::string before = story->Episodes[0].Data->ToFileText();
    EventManager::Instance()->AddEvent("new one", false);
    story->ReachCheckPoint(false);
    EventManager::Instance()->AddEvent("another", false);
    EXPECT_EQ(story->Episodes[0].Data->ToFileText(), before);
}

}  // namespace
