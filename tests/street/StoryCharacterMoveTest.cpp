// Story characters that stand where the story has put them and walk on as it goes.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "story/EventManager.h"
#include "street/Story_NPC_Move.h"

namespace {

using nlohmann::json;

// Each test calls Load first, which fills the pointers below; until then they are null. After that
// a test adds events, lets time pass and reads the position, facing and Walk flag.
class StoryCharacterMove : public ::testing::Test {
protected:
    // Places A (no event) at x 0, B (e1) at 4, C (e2) at -2.
    void Load(const std::string& type, const std::vector<std::string>& replayed,
              const std::string& endEventAtC = "") {
        // The list follows the story, not the street: index 1 lies at 4 and index 2 at -2, so the
        // walk from B to C runs 6 units to the left.
        json places = {{{"X", 0}, {"Event", ""}},
                       {{"X", 4}, {"Event", "e1"}, {"FrontIsRight", false}},
                       {{"X", -2}, {"Event", "e2"}, {"EndEvent", endEventAtC}}};
        if (type == "Story_NPC_Move")
            for (auto& p : places) p.erase("EndEvent"), p.erase("FrontIsRight");
        // Narges starts at x 1, which is none of the three places, so a test can tell whether she
        // has been placed yet.
        ASSERT_TRUE(
            w.LoadJson({{"objects",
                         {{{"name", "Events"}, {"components", {{{"type", "EventManager"}}}}},
                          {{"name", "Narges"},
                           {"transform", {{"position", {1, 0}}}},
                           {"components",
                            {{{"type", "Animator"}},
                             {{"type", type},
                              {"MyAnimator", "Narges"},
                              {"m_speed", 0.5},
                              {"Positions", places}}}}}}}}));
        events = GameEvents::EventManager::Instance();
        // Replayed events go in before the first frame, with true as second argument; those that
        // happen during a test are added with false.
        for (const auto& e : replayed) events->AddEvent(e, true);
        npc = w.Find("Narges");
        move = npc->GetComponent<Story_NPC_Move>();
    }
    float X() { return npc->transform.localPosition.x; }
    bool Walking() { return npc->GetComponent<engine::Animator>()->GetBool("Walk"); }

    TestWorld w;
    GameEvents::EventManager* events = nullptr;
    engine::GameObject* npc = nullptr;
    Story_NPC_Move* move = nullptr;
};

TEST_F(StoryCharacterMove, StandsAtTheLastPlaceWhoseEventHappenedAndWalksOnWithTheNext) {
    Load("Story_NPC_Move", {"e1"});
    w.Frames(1);
    EXPECT_FLOAT_EQ(X(), 1) << "not before the replay is over";
    // Getting from 1 to 4 in this time is a jump: walking 3 units at 0.5 s each would take 1.5 s.
    w.Seconds(0.15f);
    EXPECT_FLOAT_EQ(X(), 4);
    EXPECT_EQ(move->currentPosition(), 1);
    EXPECT_GT(npc->transform.localScale.x, 0) << "it jumped rightwards";

    events->AddEvent("e2", false);
    w.Frames(1);
    EXPECT_TRUE(Walking());
    EXPECT_LT(npc->transform.localScale.x, 0) << "it faces its way";
    w.Seconds(1.5f);  // 6 units at 0.5 s a unit: halfway
    EXPECT_NEAR(X(), 1, 0.2f);
    // Makes 3.1 s in all, just over the 3 s that 6 units need.
    w.Seconds(1.6f);
    EXPECT_FLOAT_EQ(X(), -2);
    EXPECT_FALSE(Walking());
}

TEST_F(StoryCharacterMove, AnEventAheadOfItsTurnMovesNothingAndEachNewEventMovesOnePlace) {
    Load("Story_NPC_Move", {});
    w.Seconds(0.2f);
    EXPECT_EQ(move->currentPosition(), 0);
    EXPECT_FLOAT_EQ(X(), 0) << "the place without an event is where it starts";
    events->AddEvent("e2", false);
    // Longer than the longest walk, 3 s for 6 units, so a character still at 0 is not merely on
    // its way.
    w.Seconds(4);
    EXPECT_FLOAT_EQ(X(), 0);
    events->AddEvent("e1", false);
    w.Seconds(4);
    EXPECT_FLOAT_EQ(X(), 4) << "B only, though e2 is there";
    // No place names this event. Its arrival is enough to set off the next step, to C, whose e2 is
    // already there.
    events->AddEvent("other", false);
    w.Seconds(4);
    EXPECT_FLOAT_EQ(X(), -2);
}

TEST_F(StoryCharacterMove, ThePlacesKeepTheirFacingAndAnArrivalRaisesItsEndEventOnce) {
    Load("Story_NPC_Move2", {"e1"}, "e3");
    w.Seconds(0.2f);
    EXPECT_FLOAT_EQ(X(), 4);
    // The jump from 1 to 4 went right, so a negative scale can only come from B's own
    // FrontIsRight. The walk to C is the reverse: it goes left and ends facing right.
    EXPECT_LT(npc->transform.localScale.x, 0) << "B faces left";
    events->AddEvent("e2", false);
    w.Seconds(4);
    EXPECT_FLOAT_EQ(X(), -2);
    EXPECT_GT(npc->transform.localScale.x, 0) << "C faces right";
    EXPECT_TRUE(events->IsExistEvent("e3"));
}

TEST_F(StoryCharacterMove, AnEndEventAlreadyThereIsNotRaisedAgain) {
    Load("Story_NPC_Move2", {"e1", "e3"}, "e3");
    w.Seconds(0.2f);
    const std::size_t before = events->Events().size();
    events->AddEvent("e2", false);
    w.Seconds(4);
    EXPECT_FLOAT_EQ(X(), -2);
    // The one extra entry is e2 itself; a second e3 would make it two.
    EXPECT_EQ(events->Events().size(), before + 1);
}

}  // namespace
