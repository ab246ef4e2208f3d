/*
 * Plays the cleaning room: fetching a tool, holding the button on a dirty place, and the rules for
 * where new dirt may come. Most tests follow one path: load the room, put dirt down by hand, take
 * a tool, walk to x = 5.5 or 6.2 and press. The later ones leave the tools aside and look at
 * generation, which happens when a place goes out of view and is limited by counts that the places
 * of a room share through the cleaner. Time runs only when a test steps the world, so the lengths
 * of holds and waits are exact to about a frame.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CleaningRoom.h"
#include "economy/CoinSystem.h"
#include "economy/PlayerWallet.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace {

using Cleaning = CleaningRoom;

TEST_F(Cleaning, ToolsGoIntoTheHandAndTheOtherOneBackOnItsRack) {
    Load();
    TakeTool("Mop");
    EXPECT_EQ(cleaner().currentCleanItem.Get(), w.Get<CleanItem>("Tools/Mop"));
    // The tool's own object on the rack is switched off while it is in hand, so its active state
    // tells whether it hangs there.
    EXPECT_FALSE(Active("Tools/Mop"));
    EXPECT_FALSE(Active("Canvas/Pick"));
    TakeTool("Spray");
    EXPECT_EQ(cleaner().currentCleanItem->GetType(), CleanItemType::glassClean);
    EXPECT_TRUE(Active("Tools/Mop")) << "the mop hangs on its rack again";
    EXPECT_FALSE(Active("Tools/Spray"));
}

TEST_F(Cleaning, TheRightToolFillsTheBarAndPaysThirtyIntoTheWalletAndTheBalance) {
    Load();
    // Dirt is put down directly, so the test does not depend on random generation.
    Place("Floor").EnableDirt();
    TakeTool("Mop");
    MoveTo(5.5f);
    ASSERT_TRUE(Active("Canvas/Clean"));
    EXPECT_EQ(w.Get<engine::Image>("Canvas/Clean")->sprite, "art/cleaning_ui/icon_mop.svg");
    // The balance is compared with what it was before the work, while the round's income starts at
    // 0.
    const int before = CoinSystem::Coin();
    ASSERT_TRUE(w.Press("Canvas/Clean"));
    w.Seconds(0.5f);
    EXPECT_TRUE(Active("Bar"));
    // A place takes one second of holding, so half a second fills half the bar.
    EXPECT_NEAR(BarFill(), 0.5f, 0.05f);
    EXPECT_LT(Place("Floor").dirtAlpha, 0.6f);
    EXPECT_FALSE(w.Get<Mover>("Figure")->CanMove()) << "the figure stands still while it works";
    // Together with the first half second this makes 1.1, just past the full second.
    w.Seconds(0.6f);
    EXPECT_FALSE(Place("Floor").IsDirty());
    EXPECT_FALSE(Active("Places/Floor/Dirt"));
    EXPECT_EQ(w.Get<PlayerWallet>("Figure")->roundIncome, 30);
    EXPECT_EQ(CoinSystem::Coin(), before + 30);
    EXPECT_FALSE(Active("Bar"));
    // The bar is emptied when the work ends, ready for the next place.
    EXPECT_FLOAT_EQ(BarFill(), 0);
    EXPECT_FALSE(Active("Canvas/Clean"));
    EXPECT_TRUE(w.Get<Mover>("Figure")->CanMove());
    EXPECT_EQ(cleaner().dirtCounts.totalDirtyPlaces, 0);
}

// A hold that ends before the place is clean: the player lets go, right away or after time
// stopped under the held button (the pause panel, the round's end) and silenced the work.
struct LetGoCase {
    const char* name;
    bool stopTime;
};

// Runs the same letting go with and without a stop of time before it, since both ways must end in
// the same state.
class LetGo : public CleaningRoom, public ::testing::WithParamInterface<LetGoCase> {};

TEST_P(LetGo, EarlyKeepsTheDirtAtFullStrengthSilencesTheWorkAndTheNextPressStartsFromZero) {
    Load();
    Place("Floor").EnableDirt();
    TakeTool("Mop");
    MoveTo(5.5f);
    ASSERT_TRUE(w.Press("Canvas/Clean"));
    // Nearly done at 0.9 of the second, so work that was kept by mistake would show clearly after
    // the next press.
    w.Seconds(0.9f);
    ASSERT_NEAR(BarFill(), 0.9f, 0.05f);
    const engine::AudioSource* scrub = Place("Floor").audioSource.Get();
    ASSERT_NE(scrub, nullptr);
    EXPECT_TRUE(scrub->isPlaying());
    if (GetParam().stopTime) {
        // Frames still run at scale 0, which gives the place a chance to notice that time has
        // stopped and to silence itself.
        engine::Time::SetTimeScale(0);
        w.Frames(1);
        EXPECT_FALSE(scrub->isPlaying()) << "no work sound under a panel, the button still held";
        engine::Time::SetTimeScale(1);
    }
    ASSERT_TRUE(w.Release("Canvas/Clean"));
    w.Frames(1);
    EXPECT_FALSE(scrub->isPlaying()) << "the work sound ends with the work";
    EXPECT_TRUE(Place("Floor").IsDirty());
    // 0.6 is the strength dirt starts with; the fading done so far is taken back.
    EXPECT_FLOAT_EQ(Place("Floor").dirtAlpha, 0.6f);
    EXPECT_FLOAT_EQ(BarFill(), 0);
    EXPECT_FALSE(Active("Bar"));
    EXPECT_TRUE(w.Get<Mover>("Figure")->CanMove());
    ASSERT_TRUE(w.Press("Canvas/Clean"));
    w.Seconds(0.5f);
    // Counted from zero, the bar is at one half. Had the earlier 0.9 been kept, this hold would
    // have finished the place.
    EXPECT_NEAR(BarFill(), 0.5f, 0.05f);
    EXPECT_TRUE(Place("Floor").IsDirty());
}

// A pause with the button held keeps the bar and the fading dirt, silences the work, and the
// work goes on when time runs again under the same hold.
TEST_F(Cleaning, APauseUnderAHeldButtonKeepsTheWorkAndResumingGoesOn) {
    Load();
    Place("Floor").EnableDirt();
    TakeTool("Mop");
    MoveTo(5.5f);
    ASSERT_TRUE(w.Press("Canvas/Clean"));
    w.Seconds(0.5f);
    const float fill = BarFill();
    const float alpha = Place("Floor").dirtAlpha;
    ASSERT_NEAR(fill, 0.5f, 0.05f);
    const engine::AudioSource* scrub = Place("Floor").audioSource.Get();
    ASSERT_TRUE(scrub && scrub->isPlaying());
    engine::Time::SetTimeScale(0);
    // A whole second would be enough to finish the work if it ran on unscaled time.
    w.Seconds(1);
    EXPECT_FALSE(scrub->isPlaying()) << "no work sound under the pause panel";
    EXPECT_FLOAT_EQ(BarFill(), fill) << "the bar is kept";
    EXPECT_FLOAT_EQ(Place("Floor").dirtAlpha, alpha) << "the dirt stays as faded as it was";
    EXPECT_TRUE(Active("Bar"));
    engine::Time::SetTimeScale(1);
    w.Frames(1);
    EXPECT_TRUE(scrub->isPlaying()) << "the work sounds again";
    w.Seconds(0.3f);
    // From about 0.5 the bar goes to 0.8: neither the second of pause nor a fresh start is
    // counted.
    EXPECT_NEAR(BarFill(), fill + 0.3f, 0.05f) << "and goes on from where it was";
    // The scaled time under the hold is now about 1.3 seconds, past the one needed.
    w.Seconds(0.5f);
    EXPECT_FALSE(Place("Floor").IsDirty());
    EXPECT_FALSE(scrub->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Cleaning, LetGo,
                         ::testing::Values(LetGoCase{"ByThePlayer", false},
                                           LetGoCase{"ByTimeStopping", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cleaning, TheWrongToolFlashesTheErrorMarkOnceAndNeverFillsTheBar) {
    Load();
    Place("Floor").EnableDirt();
    TakeTool("Spray");
    MoveTo(5.5f);
    // The button is not released in this test. The game lets go of the press itself, and the
    // second wait below checks that the finger still resting on it brings no new flash.
    ASSERT_TRUE(w.Press("Canvas/Clean"));
    w.Frames(2);
    EXPECT_TRUE(Active("Places/Floor/Error"));
    EXPECT_FALSE(w.Get<CleanButton>("Canvas/Clean")->isPressed) << "the press is let go at once";
    w.Seconds(1.1f);
    EXPECT_FALSE(Active("Places/Floor/Error"));
    EXPECT_FLOAT_EQ(Place("Floor").dirtAlpha, 0.6f);
    w.Seconds(1);
    EXPECT_FALSE(Active("Places/Floor/Error")) << "held on, the button does not flash again";
    EXPECT_FLOAT_EQ(BarFill(), 0);
    EXPECT_TRUE(Place("Floor").IsDirty());
    EXPECT_EQ(w.Get<PlayerWallet>("Figure")->roundIncome, 0);
}

TEST_F(Cleaning, OnOverlappingDirtyPlacesTheLastOneThatNeedsTheToolInHandIsWorkedOn) {
    Load();
    Place("Floor").EnableDirt();
    Place("Sill").EnableDirt();
    TakeTool("Mop");
    // At 6.2 the figure stands on the floor place and the window sill at once.
    MoveTo(6.2f);
    // Both places are listed, though only the one that suits the tool becomes the current one.
    EXPECT_EQ(cleaner().allActiveDirts.size(), 2u);
    EXPECT_EQ(cleaner().currentDirt.Get(), &Place("Floor"));
    EXPECT_TRUE(cleaner().HasCorrectCleanItem());
    MoveTo(0);
    EXPECT_FALSE(Active("Canvas/Clean"));
    EXPECT_EQ(cleaner().currentDirt.Get(), nullptr);
    TakeTool("Spray");
    // The same spot with the other tool: the choice follows what is in hand, not the order of
    // arrival alone.
    MoveTo(6.2f);
    EXPECT_EQ(cleaner().currentDirt.Get(), &Place("Sill"));
}

TEST_F(Cleaning, EdgeArrowsPointAtDirtyPlacesOutOfSightAndGoOffWhenTheyAreSeen) {
    Load();
    Place("FarFloor1").EnableDirt();
    w.Frames(2);
    EXPECT_TRUE(Active("Camera/Right"));
    EXPECT_FALSE(Active("Camera/Left"));
    engine::Camera* cam = engine::Camera::main();
    EXPECT_EQ(w.Find("Camera/Right")->Parent(), &cam->gameObject())
        << "the arrows ride on the camera";
    // Viewport x runs from 0 at the left edge to 1 at the right, so 0.97 is just inside the right
    // edge.
    EXPECT_NEAR(cam->WorldToViewport(w.Find("Camera/Right")->transform.position()).x, 0.97f, 0.01f);
    // With the place in view its own indicator takes over from the edge arrow.
    MoveTo(30);
    EXPECT_FALSE(Active("Camera/Right"));
    EXPECT_TRUE(Active("Places/FarFloor1/Indicator"));
    // Now the place lies behind the figure to the left, and the other arrow has to show.
    MoveTo(60);
    w.Frames(2);
    EXPECT_TRUE(Active("Camera/Left"));
}

// Walks the figure about at random, cleaning now and then, and checks every frame that what
// got dirty was out of sight and that the limits held.
TEST_F(Cleaning, DirtOnlyComesOnPlacesOutOfSightAndWithinTheLimits) {
    Load();
    std::vector<DirtProducer*> places = w.world().FindObjectsOfType<DirtProducer>();
    // The state at the last look. A place that is dirty now and was not then has been given new
    // dirt in between; places not yet seen start as false.
    std::map<DirtProducer*, bool> dirty;
    std::vector<int> families;  // 0 floor, 1 glass, in the order dirt came
    int generated = 0;
    for (int step = 0; step < 400; ++step) {
        MoveTo(static_cast<float>(engine::Random::Range(-20, 70)));
        int dirtyNow = 0, kind1 = 0, kind2 = 0;
        for (DirtProducer* p : places) {
            if (p->IsDirty() && !dirty[p]) {
                ++generated;
                EXPECT_FALSE(p->GetComponent<engine::SpriteRenderer>()->isVisible())
                    << p->gameObject().name << " got dirty in sight at step " << step;
                // The comparison gives 1 for the kinds 1 and 2, both glass, and 0 for the floor.
                families.push_back(p->dirtProducerType == 1 || p->dirtProducerType == 2);
            }
            dirty[p] = p->IsDirty();
            dirtyNow += p->IsDirty();
            kind1 += p->IsDirty() && p->dirtProducerType == 1;
            kind2 += p->IsDirty() && p->dirtProducerType == 2;
        }
        // With two places allowed in all, the limits for each kind cannot be passed here on their
        // own; the Limits cases raise the total to test those apart.
        ASSERT_LE(dirtyNow, 2) << "step " << step;
        ASSERT_LE(kind1, 2);
        ASSERT_LE(kind2, 2);
        ASSERT_EQ(cleaner().dirtCounts.totalDirtyPlaces, dirtyNow) << "the shared count follows";
        // Some dirt has to be cleaned now and then, or the cap of two would be reached early and
        // nothing more would come.
        if (step % 3 == 0) {
            for (DirtProducer* p : places) {
                if (p->IsDirty() && engine::Random::Range(0, 2) == 0) {
                    p->DisableDirt();
                    // Without this, dirt that returned to the place before the next look would not
                    // be counted as new.
                    dirty[p] = false;
                }
            }
        }
        w.Seconds(1);
    }
    // Makes sure the walk really brought dirt; with none, all the checks above would pass without
    // testing anything.
    EXPECT_GT(generated, 20);
    // Looks at each run of three: 0, 0, 1 is allowed, 0, 0, 0 is not.
    for (std::size_t i = 2; i < families.size(); ++i) {
        EXPECT_FALSE(families[i] == families[i - 1] && families[i] == families[i - 2])
            << "three generations of one family in a row at " << i;
    }
}

// One rule of generation: `setup` brings the freshly loaded room into the state to test, then
// `place` is tried.
struct LimitCase {
    const char* name;
    std::function<void(CleaningRoom&)> setup;
    const char* place;
    bool canGetDirty;
};

class Limits : public CleaningRoom, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(Limits, GenerationOnAPlaceThatHasJustLeftTheView) {
    Load();
    GetParam().setup(*this);
    DirtProducer& place = Place(GetParam().place);
    bool got = false;
    // One call is not relied on to bring dirt, so there are up to 30. An allowed place needs one
    // success, a refused one must stay clean through all of them.
    for (int i = 0; i < 30 && !got; ++i) {
        place.OnBecameInvisible();
        got = place.IsDirty();
    }
    EXPECT_EQ(got, GetParam().canGetDirty);
}

INSTANTIATE_TEST_SUITE_P(
    Cleaning, Limits,
    ::testing::Values(
        LimitCase{"FreshFloor", [](CleaningRoom&) {}, "FarFloor1", true},
        LimitCase{"CapOfTwoReached",
                  [](CleaningRoom& r) {
                      // One floor and one glass place: the total of two is reached while neither
                      // family has two.
                      r.Place("FarFloor2").EnableDirt();
                      r.Place("FarGlass3").EnableDirt();
                  },
                  "FarGlass1", false},
        LimitCase{"TwoFloorsInARow",
                  [](CleaningRoom& r) { r.cleaner().dirtCounts.mopDirtsInRow = 2; }, "FarFloor1",
                  false},
        LimitCase{"AGlassAfterTwoFloors",
                  [](CleaningRoom& r) { r.cleaner().dirtCounts.mopDirtsInRow = 2; }, "FarGlass1",
                  true},
        LimitCase{"TwoGlassesInARow",
                  [](CleaningRoom& r) { r.cleaner().dirtCounts.glassCleanDirtsInRow = 2; },
                  "FarGlass3", false},
        LimitCase{"TwoOfKindOneAlready",
                  [](CleaningRoom& r) {
                      // The total is raised to 10 so that only the limit of two for this kind can
                      // refuse the place.
                      r.Place("FarGlass1").maxTotalDirtyPlaces = 10;
                      r.cleaner().dirtCounts.dirtyPlacesAmountType1 = 2;
                  },
                  "FarGlass1", false},
        LimitCase{"KindTwoBesideTwoOfKindOne",
                  [](CleaningRoom& r) {
                      // The same counts as in the case before, but FarGlass3 is of kind 2, so two
                      // of kind 1 do not stand in its way.
                      r.Place("FarGlass3").maxTotalDirtyPlaces = 10;
                      r.cleaner().dirtCounts.dirtyPlacesAmountType1 = 2;
                  },
                  "FarGlass3", true},
        LimitCase{"ADirtyNeighbour", [](CleaningRoom& r) { r.Place("FarFloor1").EnableDirt(); },
                  "FarGlass4", false},
        LimitCase{"CleanedLessThanSixSecondsAgo",
                  [](CleaningRoom& r) {
                      // Dirtying and cleaning the place starts its waiting time. Five seconds
                      // later it is still too early.
                      r.Place("FarFloor2").EnableDirt();
                      r.Place("FarFloor2").DisableDirt();
                      r.w.Seconds(5);
                  },
                  "FarFloor2", false},
        LimitCase{"CleanedSixSecondsAgo",
                  [](CleaningRoom& r) {
                      r.Place("FarFloor2").EnableDirt();
                      r.Place("FarFloor2").DisableDirt();
                      // Just past the six seconds, the same place may get dirty again.
                      r.w.Seconds(6.2f);
                  },
                  "FarFloor2", true}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

// The counts of dirty places belong to their room: a place switched on during the round joins
// them without wiping them, and the next room starts with none dirty.
TEST_F(Cleaning, TheCountsOfDirtyPlacesBelongToTheirRoom) {
    // One place is switched off before the room loads, so that it first starts up in the middle of
    // the round, when dirt is already being counted.
    Load(false, [](nlohmann::json& s) {
        for (auto& o : s["objects"]) {
            if (o["name"] != "Places") continue;
            for (auto& c : o["children"]) {
                if (c["name"] == "FarFloor3") c["active"] = false;
            }
        }
    });
    Place("FarFloor2").EnableDirt();
    Place("FarGlass3").EnableDirt();
    w.Find("Places/FarFloor3")->SetActive(true);
    w.Frames(2);
    // Had the late place reset the counts, the cap would look free and one of these calls could
    // bring dirt.
    for (int i = 0; i < 30; ++i) Place("FarGlass1").OnBecameInvisible();
    EXPECT_FALSE(Place("FarGlass1").IsDirty()) << "the cap of two still holds";
    EXPECT_EQ(cleaner().dirtCounts.totalDirtyPlaces, 2);

    // Loads the room a second time in the same test. Counts that outlived their room would still
    // stand at two and block the last check.
    Load();
    EXPECT_EQ(cleaner().dirtCounts.totalDirtyPlaces, 0);
    EXPECT_EQ(cleaner().dirtCounts.dirtyPlacesAmountType2, 0);
    for (int i = 0; i < 30 && !Place("FarGlass1").IsDirty(); ++i)
        Place("FarGlass1").OnBecameInvisible();
    EXPECT_TRUE(Place("FarGlass1").IsDirty());
}

}  // namespace
