/*
 * Plays the cleaning tutorial from its first entry to its last and checks which tool, place and
 * panel each step allows. The text index advances through taps on the next button, picks of the
 * right tool and finished cleaning, so the steps of the long test depend on their order.
 * Load(true) starts the room with the tutorial running, Load(false) with it completed.
 */
#include "CleaningRoom.h"
#include "economy/PlayerWallet.h"

namespace {

// The cleaning tutorial as the room's steps drive it; its entries 0..7 are those of the game.
class CleaningTutorial : public CleaningRoom {
protected:
    TutManager& tut() { return *TutManager::Instance(); }
    // An ASSERT in a helper returns only from the helper, so after a failed tap the calling test
    // carries on, and the entry in the message tells where it got stuck.
    void Next() {
        w.Seconds(2);
        ASSERT_TRUE(w.Tap("Canvas/Tut/Next")) << "entry " << tut().currentTextIndex;
        w.Frames(1);
    }
};

TEST_F(CleaningTutorial, OnlyTheExpectedToolCanBePickedAndEachRightStepMovesTheTextOn) {
    Load(true);
    EXPECT_TRUE(Place("Floor").IsDirty()) << "the first place is dirty from the start";
    EXPECT_TRUE(tut().isInTutorial);
    // Two taps lead from entry 0 to entry 2, where the panel closes and the figure may walk.
    Next();
    Next();
    EXPECT_FALSE(Active("Canvas/Tut"));
    EXPECT_FALSE(w.Get<Mover>("Figure")->MoverInTuturial());

    MoveTo(-3);
    EXPECT_FALSE(Active("Canvas/Pick")) << "the glass cleaner is not what the tutorial asks for";
    EXPECT_EQ(tut().currentTextIndex, 2);
    MoveTo(0);
    MoveTo(3);
    EXPECT_TRUE(Active("Canvas/Pick"));
    EXPECT_TRUE(Active("Canvas/Tut")) << "entry 2 is shown on touching the mop";
    EXPECT_TRUE(w.Get<Mover>("Figure")->MoverInTuturial());
    ASSERT_TRUE(w.Tap("Canvas/Pick"));
    auto& picks = *w.Get<PickManager>("Figure");
    EXPECT_EQ(tut().currentTextIndex, 3);
    EXPECT_FALSE(Active("Canvas/Tut")) << "entry 2 closes the panel";
    // Both indices jump ahead to 5, the entry that will be current at the next tool, at x = -3.
    EXPECT_EQ(picks.myDialogueIndex, 5);
    EXPECT_EQ(picks.currentTutPickIndex, 5);

    MoveTo(5.5f);
    EXPECT_TRUE(Active("Canvas/Tut")) << "reaching the dirt shows entry 3";
    EXPECT_EQ(tut().currentTextIndex, 3);
    ASSERT_TRUE(w.Press("Canvas/Clean"));
    w.Seconds(1.2f);
    EXPECT_FALSE(Place("Floor").IsDirty());
    EXPECT_TRUE(Place("Glass").IsDirty()) << "the tutorial's second place";
    EXPECT_EQ(cleaner().dirtCounts.dirtyPlacesAmountType2, 1);
    EXPECT_EQ(picks.currentCleanTutType, CleanItemType::glassClean);
    // The cleaner likewise points ahead to 6, the entry current on reaching the second place.
    EXPECT_EQ(cleaner().myDialogueIndex, 6);
    EXPECT_EQ(tut().currentTextIndex, 4);
    EXPECT_TRUE(tut().isInTutorial);
    ASSERT_TRUE(w.Release("Canvas/Clean"));

    Next();
    MoveTo(3);
    EXPECT_FALSE(Active("Canvas/Pick")) << "the mop is not asked for any more";
    MoveTo(-3);
    EXPECT_EQ(tut().currentTextIndex, 5);
    EXPECT_TRUE(Active("TutArrow")) << "entry 5 shows the tutorial's pointer";
    ASSERT_TRUE(w.Tap("Canvas/Pick"));
    MoveTo(-5.5f);
    EXPECT_EQ(tut().currentTextIndex, 6);
    EXPECT_FALSE(Active("TutArrow"));
    ASSERT_TRUE(w.Press("Canvas/Clean"));
    w.Seconds(1.2f);
    EXPECT_FALSE(Place("Glass").IsDirty());
    // Cleaning the second place ends and saves the tutorial at once, but entry 7 still has to be
    // tapped away before the panel closes and the figure is released.
    EXPECT_EQ(tut().currentTextIndex, 7);
    EXPECT_FALSE(tut().isInTutorial);
    EXPECT_EQ(w.plain.GetInt("Test", 0), 1) << "finishing is saved under the scene's name";
    EXPECT_EQ(w.Get<PlayerWallet>("Figure")->roundIncome, 60);
    ASSERT_TRUE(w.Release("Canvas/Clean"));
    Next();
    EXPECT_FALSE(Active("Canvas/Tut"));
    EXPECT_FALSE(w.Get<Mover>("Figure")->MoverInTuturial());
}

TEST_F(CleaningTutorial, WhileItRunsNoPlaceGetsDirtyOnLeavingTheView) {
    Load(true);
    // The walk swings far to both sides so that places leave the view again and again.
    for (float x : {40.0f, -20.0f, 60.0f, 0.0f, 45.0f}) MoveTo(x);
    int dirty = 0;
    for (DirtProducer* p : w.world().FindObjectsOfType<DirtProducer>()) dirty += p->IsDirty();
    EXPECT_EQ(dirty, 1) << "only the tutorial's first place";
}

TEST_F(CleaningTutorial, ACompletedTutorialLeavesTheRoomCleanAndTheToolsFree) {
    Load(false);
    EXPECT_FALSE(Place("Floor").IsDirty());
    EXPECT_FALSE(tut().isInTutorial);
    // The same spot offered no pick at entry 2 of the running tutorial.
    MoveTo(-3);
    EXPECT_TRUE(Active("Canvas/Pick"));
}

}  // namespace
