// Visits of scenes loaded over the street: the additive system's sequence, the data-driven
// custom scene and the scripted basement, against the street stand-in.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StreetFake.h"
#include "TestWorld.h"
#include "addons/AdditiveSystem.h"
#include "story/EventManager.h"
#include "story/StoryData.h"
#include "story/StoryScene.h"

namespace {

using namespace interactiontest;

class AdditiveVisitTest : public ::testing::Test {
protected:
    // The fakes are registered before the scene loads, because the scene names StreetFake as a
    // component type. With hold set, a conversation stays open until the test ends it, so the
    // steps between conversations can be timed.
    void SetUp() override {
        RegisterFakes();
        talk.hold = true;
        talk.Install();
        json episodes =
            json::array({storytest::EpisodeEntry("E01", 3, storytest::CheckPointAsset("E01", {}))});
        ASSERT_TRUE(w.LoadJson(storytest::StoryScene(
            episodes,
            {{{"name", "Street"},
              {"components", {{{"type", "StreetFake"}}, {{"type", "AdditiveSystem"}}}}}})));
        w.Frames(1);
        street = w.Get<StreetFake>("Street");
        system = AdditiveSystem::Instance();
    }
    // Runs two frames after the request, enough for the scene to load and its first job to start.
    // The flag passed at the end of a visit is collected in ends, so its size also tells how often
    // the callback ran.
    void Visit(const std::string& scene) {
        system->Show(scene, "", [this](bool done) { ends.push_back(done); });
        w.Frames(2);
    }
    // Recorded events decide which job of a scene matches, so tests record them before the visit
    // starts.
    void Record(const std::string& e) { GameEvents::EventManager::Instance()->AddEvent(e, false); }
    bool Happened(const std::string& e) {
        return GameEvents::EventManager::Instance()->IsExistEvent(e);
    }

    TestWorld w;
    ConversationFake talk;
    StreetFake* street = nullptr;
    AdditiveSystem* system = nullptr;
    std::vector<bool> ends;
};

TEST_F(AdditiveVisitTest, TheFirstMatchingJobPlaysItsConversationsThenEndsTheVisit) {
    Record("Knocked");
    Visit("VisitRoom");
    EXPECT_TRUE(system->IsShowing);
    ASSERT_TRUE(system->CurrentObject);
    EXPECT_EQ(street->calls, (std::vector<std::string>{"loading:hide", "ambience:2"}));
    ASSERT_EQ(talk.played, std::vector<std::string>{"Tea_1"});

    for (const char* next : {"Tea_2", "Tea_3"}) {
        const std::size_t count = talk.played.size();
        // The next conversation follows after a short pause: not yet at 0.067 s, but started by
        // about 0.117 s.
        talk.EndNext();
        w.Frames(2);  // 0.067 s: not yet
        EXPECT_EQ(talk.played.size(), count);
        w.Seconds(0.05f);
        EXPECT_EQ(talk.played.back(), next);
    }
    EXPECT_FALSE(Happened("Tea_Done"));
    talk.EndNext();
    w.Seconds(0.15f);

    EXPECT_TRUE(Happened("Tea_Done"));
    EXPECT_FALSE(Happened("Other_Done"));
    EXPECT_EQ(storytest::SavedPosition().second, 1);
    const std::vector<std::string> tail(street->calls.end() - 2, street->calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"refresh", "loading:show"}));  // rebuilt while hidden
    // An ordinary end reports false too, so the flag does not separate success from failure here.
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_FALSE(system->IsShowing);
    w.Frames(1);
    EXPECT_EQ(w.Find("VisitRoom/Room"), nullptr);
    EXPECT_EQ(talk.played, (std::vector<std::string>{"Tea_1", "Tea_2", "Tea_3"}));
}

TEST_F(AdditiveVisitTest, WithNoMatchingJobTheSceneWaitsAndASecondShowIsIgnored) {
    Record("Knocked");
    // With this event already present the tea job no longer matches, and the job after it plays
    // instead.
    Record("Tea_Done");
    Visit("VisitRoom");
    EXPECT_EQ(talk.played, std::vector<std::string>{"Other"});

    // Would add an entry to ends if it were ever called; the empty list below shows that the
    // ignored request gets no callback.
    system->Show("VisitBasement", "", [this](bool) { ends.push_back(true); });
    w.Frames(2);
    EXPECT_EQ(w.Find("VisitBasement/Basement"), nullptr);

    Record("Other_Done");
    // The held conversation is dropped, not ended, so it is KillAllAdditives that stops the visit,
    // and that path does not call back.
    talk.pending.clear();
    system->KillAllAdditives();
    w.Frames(1);
    EXPECT_FALSE(system->IsShowing);
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(w.Find("VisitRoom/Room"), nullptr);
}

TEST_F(AdditiveVisitTest, ASceneThatCannotLoadGivesTheStreetBack) {
    Visit("NoSuchRoom");
    // The system waits up to this many frames for a scene before it gives up and ends the visit.
    w.Frames(AdditiveSystem::kLoadFrames);
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_FALSE(system->IsShowing);
    EXPECT_TRUE(w.Logged("AdditiveSystem: the scene \"NoSuchRoom\" could not be shown"));
    // The street can be visited again.
    Record("Knocked");
    Visit("VisitRoom");
    EXPECT_TRUE(system->IsShowing);
}

TEST_F(AdditiveVisitTest, TheBasementRunsItsTimedStepsAndRecordsItsEndOnce) {
    Record("Wall_Opened");
    const std::size_t before = GameEvents::EventManager::Instance()->Events().size();
    // Conversations now end by themselves, which leaves only the scene's own waits to measure.
    talk.hold = false;
    Visit("VisitBasement");
    // The two frames of Visit count as well: 9.967 s is just short of 10, 10.467 s lies between
    // the last conversation and the end at 10.5, and 10.667 s is past it.
    w.Seconds(9.9f);  // 1 + 0.5 + 1 + 3 + 1 + 0.5 + 2 + 1 = 10 s before the last conversation
    EXPECT_EQ(talk.played.size(), 3u);
    w.Seconds(0.5f);
    EXPECT_EQ(talk.played.size(), 4u);
    EXPECT_TRUE(system->IsShowing);  // 0.5 s after it the visit ends
    w.Seconds(0.2f);
    EXPECT_EQ(talk.played, (std::vector<std::string>{"Dig_1", "Dig_2", "Dig_3", "Dig_4"}));
    EXPECT_FALSE(system->IsShowing);
    EXPECT_EQ(GameEvents::EventManager::Instance()->Events().size(), before);
    EXPECT_EQ(ends, std::vector<bool>{false});
}

}  // namespace
