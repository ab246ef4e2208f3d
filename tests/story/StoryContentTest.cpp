// The game's own story tables load, and agree with each other: every story episode has a
// menu entry and a scene, and the menu's last end position is the story's final checkpoint.

#include <vector>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/engine/SceneLoader.h"
#include "story/Episodes.h"
#include "story/StoryData.h"
#include "story/Story_Database.h"

namespace {

TEST(StoryContentTest, TablesLoadAndAgree) {
    TestWorld w;
    engine::SceneLoader& loader = w.world().loader();
    std::vector<StoryData::Episode> story;
    std::vector<Episodes::Episode> menu;
    std::vector<Story_Database::Episode> scenes;
    ASSERT_TRUE(loader.ReadData("data/Story/StoryEpisodes.json", story));
    ASSERT_TRUE(loader.ReadData("data/Story/MenuEpisodes.json", menu));
    ASSERT_TRUE(loader.ReadData("data/Story/StoryScenes.json", scenes));
    EXPECT_EQ(w.ErrorLines(), 0);

    ASSERT_FALSE(story.empty());
    EXPECT_GE(menu.size(), 2u);
    EXPECT_EQ(menu.size(), story.size());
    EXPECT_EQ(scenes.size(), story.size());
    for (std::size_t i = 0; i < story.size(); ++i) {
        SCOPED_TRACE(story[i].Name);
        ASSERT_TRUE(story[i].Data);
        EXPECT_FALSE(story[i].Data->Recording);  // only switched on while authoring
        for (const auto& entry : story[i].Data->Datas)
            EXPECT_LT(entry.CheckPointIndex, static_cast<int>(story[i].CheckPoints.size()));
        if (i < menu.size()) {
            EXPECT_EQ(menu[i].UnlockEpisodeIndex, static_cast<int>(i));
            EXPECT_EQ(menu[i].UnlockCheckpointIndex, 0);
        }
    }
    EXPECT_EQ(menu.back().EndEpisodeIndex, static_cast<int>(story.size()) - 1);
    EXPECT_EQ(menu.back().EndCheckpointIndex,
              static_cast<int>(story.back().CheckPoints.size()) - 1);
}

}  // namespace
