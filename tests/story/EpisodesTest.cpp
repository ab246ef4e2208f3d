/*
 * Exercises the episode menu and the database that maps stories to scenes. A position is a pair of
 * episode and checkpoint index. It is saved first, then a menu scene is loaded around an episode
 * table, and the Episodes component works out from both which episode is done, which is current
 * and whether that one is new or the last. Starting an episode writes a new position and changes
 * the scene, for which the test loads the managers beside the menu.
 */
#include "story/Episodes.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "StoryScene.h"
#include "TestWorld.h"
#include "core/StorySceneTable.h"
#include "story/Story_Database.h"

namespace {

using namespace storytest;

// FarsiName differs from Name so that a test can tell which of the two was reported.
json MenuEpisode(const std::string& name, std::pair<int, int> unlock, std::pair<int, int> end) {
    return {{"Name", name},
            {"FarsiName", "نام " + name},
            {"UnlockEpisodeIndex", unlock.first},
            {"UnlockCheckpointIndex", unlock.second},
            {"EndEpisodeIndex", end.first},
            {"EndCheckpointIndex", end.second}};
}

class EpisodesTest : public ::testing::Test {
protected:
    // The position is saved before the load so that the component finds it when it starts, in the
    // frame run here. A second call replaces the menu of the first; the result is null if the load
    // failed.
    Episodes* Open(std::pair<int, int> saved, json table) {
        SavePosition(saved.first, saved.second);
        json scene = {{"objects",
                       {{{"name", "Menu"},
                         {"components",
                          {{{"type", "Episodes"},
                            {"SaveName", "Main"},
                            {"GameEpisodes", std::move(table)}}}}}}}};
        if (!w.LoadJson(scene, "Menu")) return nullptr;
        w.Frames(1);
        return Episodes::Instance();
    }
    static json Table() {
        return json::array({MenuEpisode("One", {0, 0}, {0, 4}), MenuEpisode("Two", {1, 0}, {1, 3}),
                            MenuEpisode("Three", {2, 0}, {2, 5})});
    }

    TestWorld w;
};

TEST_F(EpisodesTest, StartMarksTheFirstEpisodeDoneOnceTheSecondIsReached) {
    struct Case {
        std::pair<int, int> saved;
        bool firstDone;
    };
    // Past the second episode's unlock only by a later episode; within episode 1 only at its
    // unlock checkpoint itself.
    const Case cases[] = {{{0, 3}, false}, {{1, 0}, true}, {{1, 2}, false}, {{2, 0}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.saved.first << "," << c.saved.second);
        // A done flag stays in the store, so without this the one set for (1,0) would still be
        // there for (1,2). It comes before Open(), which saves the position anew.
        w.protectedStore.Clear();
        Episodes* episodes = Open(c.saved, Table());
        ASSERT_NE(episodes, nullptr);
        EXPECT_EQ(episodes->GameEpisodes[0].IsDone(), c.firstDone);
        EXPECT_FALSE(episodes->GameEpisodes[1].IsDone());
        // The default of -1 shows that nothing is written for an episode that is not done, rather
        // than a 0.
        EXPECT_EQ(w.protectedStore.GetInt("-Episodes-OneIsDone", -1), c.firstDone ? 1 : -1);
    }
}

TEST_F(EpisodesTest, GetCurrentEpisodeReportsNewBeforeLast) {
    struct Case {
        const char* what;
        std::pair<int, int> saved;
        json lastEnd;  // end position of the last entry
        Episodes::EpisodeState state;
    };
    // (1,0) is the unlock position of Two and counts as new; (2,5) is the end of Three and counts
    // as last. In the final case (2,0) is both, and new wins: IsLastEpisode stays false.
    const Case cases[] = {
        {"at an unlock position", {1, 0}, {2, 5}, {1, true, "نام Two", false}},
        {"inside an episode", {1, 2}, {2, 5}, {1, false, "نام Two", false}},
        {"at the end", {2, 5}, {2, 5}, {2, false, "نام Three", true}},
        {"unlock and end at once", {2, 0}, {2, 0}, {2, true, "نام Three", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json table = Table();
        table[2]["EndEpisodeIndex"] = c.lastEnd[0];
        table[2]["EndCheckpointIndex"] = c.lastEnd[1];
        Episodes* episodes = Open(c.saved, table);
        ASSERT_NE(episodes, nullptr);
        const Episodes::EpisodeState s = episodes->GetCurrentEpisode();
        EXPECT_EQ(s.episodeIndex, c.state.episodeIndex);
        EXPECT_EQ(s.IsNew, c.state.IsNew);
        EXPECT_EQ(s.FarsiName, c.state.FarsiName);
        EXPECT_EQ(s.IsLastEpisode, c.state.IsLastEpisode);
    }
}

TEST_F(EpisodesTest, SavedEpisodeMissingFromTheTableHasNoName) {
    // The table covers episodes 0 to 2. The saved 7 is still reported as it is, with an empty name
    // and one log line.
    Episodes* episodes = Open({7, 1}, Table());
    ASSERT_NE(episodes, nullptr);
    const Episodes::EpisodeState s = episodes->GetCurrentEpisode();
    EXPECT_EQ(s.episodeIndex, 7);
    EXPECT_FALSE(s.IsNew);
    EXPECT_EQ(s.FarsiName, "");
    EXPECT_EQ(w.Count("no episode 7"), 1);
}

TEST_F(EpisodesTest, StartNewEpisodeMovesTheStoryToItsFirstCheckpointAndEntersIt) {
    Episodes* episodes = Open({0, 3}, Table());
    ASSERT_NE(episodes, nullptr);
    const json managers = {{"objects",
                            {{{"name", "Managers"},
                              {"components",
                               {{{"type", "MainManager"}},
                                {{"type", "Story_Database"},
                                 {"Episodes", {{{"Name", "Main"}, {"Scene", "Story_City"}}}}}}}}}}};
    // Additive keeps the menu scene loaded; replacing it would destroy the object that episodes
    // points to.
    ASSERT_TRUE(w.LoadJson(managers, "Managers", engine::LoadSceneMode::Additive));
    episodes->StartNewEpisode(2);
    // The position is already written when the call returns, while the scene change is checked
    // after a frame.
    EXPECT_EQ(SavedPosition(), (std::pair<std::int32_t, std::int32_t>(2, 0)));
    w.Frames(1);
    EXPECT_EQ(w.world().ActiveScene()->name(), "Story_City");
}

TEST_F(EpisodesTest, StoryDatabaseServesTheStorySceneTable) {
    // A scene can be given by name or by number: here 2 comes out as Market.
    json scene = {{"objects",
                   {{{"name", "Core"},
                     {"components",
                      {{{"type", "Story_Database"},
                        {"Episodes",
                         {{{"Name", "Main"}, {"Scene", "Story_City"}},
                          {{"Name", "Side"}, {"Scene", 2}}}}}}}}}}};
    ASSERT_TRUE(w.LoadJson(scene, "Core"));
    ASSERT_NE(Story_Database::Instance(), nullptr);
    const StorySceneTable* table = StorySceneTable::Instance();
    ASSERT_EQ(table, Story_Database::Instance());
    EXPECT_EQ(table->StoryScene(0), SceneEnum::Story_City);
    EXPECT_EQ(table->StoryScene(1), SceneEnum::Market);
    EXPECT_EQ(table->StoryScene(2), std::nullopt);
    EXPECT_EQ(table->StoryScene(-1), std::nullopt);

    // Replacing the scene destroys the database, and both pointers have to become null with it, or
    // later callers would reach a dead object.
    ASSERT_TRUE(w.LoadJson({{"objects", json::array()}}, "Empty"));
    EXPECT_EQ(StorySceneTable::Instance(), nullptr);
    EXPECT_EQ(Story_Database::Instance(), nullptr);
}

}  // namespace
