// Entering the street fixture at a saved position: the recorded history is replayed and the
// triggers show the objects of that point of the story.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StoryScene.h"
#include "TestWorld.h"
#include "story/EventManager.h"
#include "story/StoryData.h"

namespace {

using namespace storytest;

class StoryStreetTest : public ::testing::Test {
protected:
    void Enter(std::int32_t episode, std::int32_t checkpoint) {
        SavePosition(episode, checkpoint);
        ASSERT_TRUE(w.LoadFixture("StoryStreet"));
        w.Frames(1);
    }
    bool Active(const std::string& path) const {
        const engine::GameObject* o = w.Find("StoryStreet/Street/" + path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->activeSelf();
    }

    TestWorld w;
};

TEST_F(StoryStreetTest, EnteringAtASavedPositionShowsThatPointOfTheStory) {
    struct Case {
        std::int32_t episode, checkpoint;
        bool openSign, figure, bread, car;
    };
    const Case cases[] = {
        {0, 0, false, false, true, false},  // nothing has happened
        {0, 2, false, true, true, false},   // woke up, met the baker
        {1, 0, true, true, true, false},    // the shop opened
        {1, 1, false, true, false, false},  // and closed again
        {2, 0, false, true, false, true},   // the car is fixed
        {7, 3, false, true, false, true},   // past the tables: the last checkpoint
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.episode << "," << c.checkpoint);
        Enter(c.episode, c.checkpoint);
        EXPECT_EQ(Active("Bakery/OpenSign"), c.openSign);
        EXPECT_EQ(Active("Baker/Figure"), c.figure);
        EXPECT_EQ(Active("Baker/Bread"), c.bread);
        EXPECT_EQ(Active("Garage/Car"), c.car);
        EXPECT_TRUE(Active("Bakery/Door"));  // in no group
    }
    EXPECT_EQ(w.Count("is outside the story"), 1);
}

TEST_F(StoryStreetTest, StartOnlyCheckedInStartShowsAfterLeavingAndReentering) {
    Enter(0, 2);
    EXPECT_FALSE(Active("Bakery/OpenSign"));
    GameEvents::EventManager::Instance()->AddEvent("Shop Opened", false);  // during play
    EXPECT_FALSE(Active("Bakery/OpenSign"));
    StoryData::Instance()->ReachCheckPoint(false);

    Enter(StoryData::Instance()->CurrentEpisode(), StoryData::Instance()->CurrentCheckPoint());
    EXPECT_TRUE(Active("Bakery/OpenSign"));  // replayed this time
    EXPECT_EQ(StoryData::Instance()->GetCurrentCheckpoint()->Name, "Evening");
}

TEST_F(StoryStreetTest, EventsDuringPlaySwitchTheStreet) {
    Enter(1, 1);
    EXPECT_FALSE(Active("Garage/Car"));
    GameEvents::EventManager::Instance()->AddEvent("Car Fixed", false);
    EXPECT_TRUE(Active("Garage/Car"));
    GameEvents::EventManager::Instance()->AddEvent("car sold", false);
    EXPECT_FALSE(Active("Garage/Car"));
}

}  // namespace
