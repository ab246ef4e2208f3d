/*
 * Runs the round's clock, panels, walking figure and scene switches frame by frame in a TestWorld
 * and checks what a player would see. Most tests load the scene that Round builds, then drive it
 * through button presses or direct component calls, and read the result back by object path. The
 * clock and both panels meet in engine::Time::timeScale: an open panel sets it to 0, which halts
 * the clock, and leaving the panel sets it back to 1. Apart from the format check, each test loads
 * its scene into its own TestWorld before touching a component.
 */
#include <gtest/gtest.h>
#include <cmath>

#include "TestWorld.h"
#include "economy/PlayerWallet.h"
#include "minigames/common/GameOverPanel.h"
#include "minigames/common/Mover.h"
#include "minigames/common/SceneSwitches.h"
#include "minigames/common/Timer.h"
#include "minigames/common/UIManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

namespace {

using nlohmann::json;

json Rect() {
    return {{"type", "RectTransform"}, {"sizeDelta", {100, 100}}};
}

// A round: clock, wallet, the game-over panel and the pause panel, and a figure with its two
// walk buttons; its tutorial, when `tutorial`, is never finished.
json Round(float seconds, bool tutorial = false) {
    // Components refer to each other by path, such as "Canvas/GameOver/Income", and the tests look
    // objects up by the same strings, so renaming an object means changing every path through it.
    // Both panels start inactive, so that a test finding one active knows the code under test
    // opened it.
    json objects = json::array({
        {{"name", "Round"},
         {"components",
          {{{"type", "Timer"},
            {"timeRemaining", seconds},
            {"timerText", "Canvas/Clock"},
            {"gameOverPanel", "Canvas/GameOver"}},
           {{"type", "UIManager"},
            {"pausePanel", "Canvas/Pause"},
            {"incomeText", "Canvas/GameOver/Income"},
            {"playerWallet", "Figure"}}}}},
        {{"name", "Figure"},
         {"components",
          {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
           {{"type", "Mover"}, {"speed", 250}, {"minXMove", -2}, {"maxXMove", 2}},
           {{"type", "PlayerWallet"}}}},
         {"children", {{{"name", "Body"}, {"components", {{{"type", "Animator"}}}}}}}},
        {{"name", "Canvas"},
         {"components", {{{"type", "Canvas"}}}},
         {"children",
          {{{"name", "Clock"}, {"components", {Rect(), {{"type", "Text"}}}}},
           {{"name", "Left"},
            {"components",
             {Rect(),
              {{"type", "Image"}},
              {{"type", "MoveButton"}, {"isLeft", true}, {"mover", "Figure"}}}}},
           {{"name", "Right"},
            {"components",
             {Rect(), {{"type", "Image"}}, {{"type", "MoveButton"}, {"mover", "Figure"}}}}},
           {{"name", "Pause"}, {"active", false}, {"components", {Rect()}}},
           {{"name", "GameOver"},
            {"active", false},
            {"components", {Rect(), {{"type", "GameOverPanel"}, {"uiManager", "Round"}}}},
            {"children", {{{"name", "Income"}, {"components", {Rect(), {{"type", "Text"}}}}}}}}}}},
    });
    if (tutorial) {
        objects.push_back({{"name", "Tutorial"},
                           {"components",
                            {{{"type", "TutManager"},
                              {"sceneName", "Test"},
                              {"mover", "Figure"},
                              {"texts", {{{"tutText", "wait"}}}}}}}});
    }
    return {{"objects", objects}};
}

std::string Clock(TestWorld& w) {
    return w.Get<engine::Text>("Canvas/Clock")->text;
}

TEST(Timer, ClockFormat) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Seconds are cut, not rounded, so 59.99 gives 00:59. Anything below zero reads 00:00, and
    // minutes are not carried into hours: 6000 / 60 = 100 gives 100:00.
    for (const Case& c : {Case{100, "01:40"}, Case{59.99f, "00:59"}, Case{0, "00:00"},
                          Case{-3, "00:00"}, Case{6000, "100:00"}}) {
        EXPECT_EQ(Timer::Format(c.seconds), c.text) << c.seconds;
    }
}

TEST(Timer, TheClockIsRewrittenOnEveryFiftiethStepAndTheGameOverPanelOpensOnceAtZero) {
    TestWorld w;
    ASSERT_TRUE(w.LoadJson(Round(3)));
    // The first update already takes a little off the 3 seconds, and what is left, just under 3,
    // is cut down to 00:02.
    w.Frames(1);
    EXPECT_EQ(Clock(w), "00:02") << "the first update writes at once";
    auto& timer = *w.Get<Timer>("Round");
    // Stopping on exact values of the step counter reads the text on either side of a rewrite: at
    // 50 it is still the one from the first update, at 51 it is new.
    w.StepUntil([&] { return timer.number == 50; });
    EXPECT_EQ(Clock(w), "00:02") << "49 steps later the text has not moved";
    w.StepUntil([&] { return timer.number == 51; });
    EXPECT_EQ(Clock(w), "00:01");

    // The income is set before the clock runs out, because the panel's text has to show it by the
    // time the panel is seen open.
    w.Get<PlayerWallet>("Figure")->roundIncome = 90;
    ASSERT_TRUE(w.StepUntil([&] { return w.Find("Canvas/GameOver")->activeSelf(); }, 5));
    EXPECT_EQ(w.Get<engine::Text>("Canvas/GameOver/Income")->text, "90");
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the panel stops time";
    EXPECT_EQ(timer.timeRemaining, 0);
    // Frames go on at time scale 0, so an unchanged step counter shows that the clock is really
    // halted and not merely clamped at 0.
    const int number = timer.number;
    w.Frames(30);
    EXPECT_EQ(timer.number, number) << "frozen: no step moves the clock again";
    w.Get<UIManager>("Round")->OnBackToPrisonClicked();
    EXPECT_EQ(engine::Time::timeScale(), 1) << "a way out lets time run";
}

TEST(Timer, IsHeldWhileTheTutorialRuns) {
    TestWorld w;
    ASSERT_TRUE(w.LoadJson(Round(2, true)));
    // Four seconds is twice the length of this round, so a clock that was not held would have run
    // out and opened the panel.
    w.Seconds(4);
    EXPECT_FALSE(w.Find("Canvas/GameOver")->activeSelf());
    EXPECT_FLOAT_EQ(w.Get<Timer>("Round")->timeRemaining, 2);
}

TEST(UIManager, PauseStopsTimeAndResumeLetsItRun) {
    TestWorld w;
    ASSERT_TRUE(w.LoadJson(Round(50)));
    auto& ui = *w.Get<UIManager>("Round");
    ui.OnPauseButtonClicked();
    EXPECT_TRUE(w.Find("Canvas/Pause")->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // Taken after the pause, so that the second that follows must leave it exactly as it is.
    const float left = w.Get<Timer>("Round")->timeRemaining;
    w.Seconds(1);
    EXPECT_FLOAT_EQ(w.Get<Timer>("Round")->timeRemaining, left);
    ui.OnResumeButtonClicked();
    EXPECT_FALSE(w.Find("Canvas/Pause")->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST(MoveButton, AHeldButtonStopsTheFigureAtTheEndUntilItIsPressedAnew) {
    TestWorld w;
    ASSERT_TRUE(w.LoadJson(Round(50)));
    engine::GameObject& figure = *w.Find("Figure");
    // Left is pressed and never released in this test, so the later checks run with the button
    // still down.
    ASSERT_TRUE(w.Press("Canvas/Left"));
    w.Seconds(0.2f);
    EXPECT_LT(figure.transform.position().x, -0.5f);
    EXPECT_EQ(figure.transform.localScale.x, -1) << "faces left";
    w.Seconds(2);
    const float x = figure.transform.position().x;
    // The figure may pass its minXMove of -2 by less than 0.2 before it stops, so the check allows
    // a band and not the exact limit.
    EXPECT_LE(x, -2);
    EXPECT_GT(x, -2.2f) << "stopped at the end of the range";
    w.Seconds(1);
    EXPECT_FLOAT_EQ(figure.transform.position().x, x);
    // Right has to work although Left is still held: the press starts a new walk, and reaching the
    // end blocks only the walk that led there.
    ASSERT_TRUE(w.Press("Canvas/Right"));
    w.Seconds(0.2f);
    EXPECT_GT(figure.transform.position().x, x) << "the other button walks away from the edge";
    ASSERT_TRUE(w.Release("Canvas/Right"));
    w.Frames(1);
    EXPECT_FALSE(w.Get<engine::Animator>("Figure/Body")->GetBool("Move"));
}

TEST(Mover, HeldByTheTutorialOrByWorkItDoesNotWalk) {
    TestWorld w;
    ASSERT_TRUE(w.LoadJson(Round(50)));
    auto& mover = *w.Get<Mover>("Figure");
    const auto x = [&] { return w.Find("Figure")->transform.position().x; };
    // The two holds are separate flags on the Mover, and either one alone must keep the figure
    // standing, so the same sequence runs once for each.
    for (int hold = 0; hold < 2; ++hold) {
        SCOPED_TRACE(hold == 0 ? "held by work" : "held by the tutorial");
        const auto holdIt = [&] {
            if (hold == 0)
                mover.SetCanMove(false);
            else
                mover.SetMoverInTuturial(true);
        };
        const float start = x();
        holdIt();
        mover.MoveRight();
        w.Seconds(0.3f);
        EXPECT_FLOAT_EQ(x(), start) << "a held figure does not set out";
        // Both flags are cleared whichever was set, since one left over would keep the figure held
        // in the walk below.
        mover.SetCanMove(true);
        mover.SetMoverInTuturial(false);

        // A figure walking when the hold comes stops where it is (it walks towards the middle,
        // away from the ends of its range).
        const float from = x();
        // A pass that ends right of 0 sends the next one left, so neither walk is cut short by the
        // limits at -2 and 2.
        if (from > 0)
            mover.MoveLeft();
        else
            mover.MoveRight();
        w.Seconds(0.3f);
        ASSERT_GT(std::fabs(x() - from), 0.1f) << "free, it walks";
        holdIt();
        // The hold gets one frame to take effect before the resting position is read.
        w.Frames(1);
        const float heldAt = x();
        w.Seconds(0.3f);
        EXPECT_FLOAT_EQ(x(), heldAt) << "it stopped when held";
        // The next pass needs a free figure that stands still, or its start position would already
        // be changing.
        mover.SetCanMove(true);
        mover.SetMoverInTuturial(false);
        mover.StopMoving();
    }
}

TEST(SceneSwitches, TimeMaskShowsOneGroupAndStreetMatchesItsNoMatchLabel) {
    TestWorld w;
    json scene = {
        {"objects",
         {{{"name", "Mask"},
           {"components",
            {{{"type", "TimeMask"},
              {"_pastTitleObj", "Past"},
              {"_futureTitleObj", "Future"},
              {"_pastIOs", {"PastThing"}},
              {"_futureIOs", {"FutureThing"}}},
             {{"type", "StreetMatches"}, {"NoMatchObj", "None"}, {"Childs", {"PastThing"}}}}}},
          {{"name", "Past"}},
          {{"name", "Future"}},
          {{"name", "PastThing"}},
          {{"name", "FutureThing"}},
          {{"name", "None"}}}}};
    ASSERT_TRUE(w.LoadJson(scene));
    w.Frames(1);
    auto active = [&](const char* p) { return w.Find(p)->activeSelf(); };
    // Titles and things are paired crosswise: the Past title is shown together with FutureThing,
    // and after the switch Future goes with PastThing. The None label follows PastThing, the only
    // entry in Childs, and is active just while that one is not.
    EXPECT_TRUE(active("Past"));
    EXPECT_FALSE(active("Future"));
    EXPECT_TRUE(active("FutureThing"));
    EXPECT_FALSE(active("PastThing"));
    EXPECT_TRUE(active("None"));
    bool raised = false;
    // The listener is added after the first frame, so it reports only the switch, which must pass
    // true.
    w.Get<TimeMask>("Mask")->OnChange.Add([&](bool big) { raised = big; });
    w.Get<TimeMask>("Mask")->Switch();
    w.Frames(1);
    EXPECT_TRUE(raised);
    EXPECT_TRUE(active("Future"));
    EXPECT_TRUE(active("PastThing"));
    EXPECT_FALSE(active("None"));
    EXPECT_TRUE(w.Logged("Start time: "));
}

}  // namespace
