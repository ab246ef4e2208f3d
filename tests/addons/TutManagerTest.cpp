/*
 * Runs TutManager in a small scene built from JSON and checks what the player sees while game time
 * passes and taps arrive. Tutorial() builds that scene for all the tests, with the entries as the
 * only varying part; the fixture loads it through Load, while the pace test makes a world of its
 * own per speed. The outcome is read from the label, the panel, the next button, the mover held
 * during the tutorial, and the integer saved under the scene name "Test". That integer lasts
 * across loads in one world, so a finished tutorial affects the next load unless the key is
 * deleted.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "addons/TutManager.h"
#include "core/ReadingSettings.h"
#include "minigames/common/Mover.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "text/PersianLang.h"

namespace {

using nlohmann::json;

// The defaults describe an entry that offers the next button and leaves the panel open. Tests pass
// false or true only where that behaviour is the point.
json Entry(const std::string& text, bool next = true, bool close = false) {
    return {{"tutText", text}, {"shouldActivateNextButton", next}, {"shouldCloseTutPanel", close}};
}

// A tutorial of the scene "Test" with its panel, next button, pause button and the mover it
// holds, and a guide arrow on a button that must be held.
json Tutorial(json texts) {
    // Copied by value into several component lists below, so each object gets its own transform.
    json rect = {{"type", "RectTransform"}};
    return {
        {"objects",
         {{{"name", "Figure"},
           {"components",
            {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
             {{"type", "Mover"}, {"speed", 100}}}}},
          {{"name", "Tutorial"},
           {"components",
            {{{"type", "TutManager"},
              {"tutCanvas", "Canvas/Panel"},
              {"mover", "Figure"},
              {"pauseButton", "Canvas/Pause"},
              {"texts", texts},
              {"tutText", "Canvas/Panel/Text"},
              {"sceneName", "Test"},
              {"nextButton", "Canvas/Panel/Next"},
              {"smallGuidePanelLeft", "Canvas/LeftGuide"}}}}},
          {{"name", "Canvas"},
           {"components", {{{"type", "Canvas"}}}},
           {"children",
            {{{"name", "Panel"},
              {"active", false},
              {"components", {rect}},
              {"children",
               {{{"name", "Text"}, {"components", {rect, {{"type", "Text"}, {"persian", true}}}}},
                {{"name", "Next"},
                 {"active", false},
                 {"components",
                  {rect,
                   {{"type", "Image"}},
                   {{"type", "Button"},
                    {"onClick",
                     {{{"target", "Tutorial"},
                       {"component", "TutManager"},
                       {"call", "TextEnded"}}}}}}}}}}},
             {{"name", "Pause"}, {"components", {rect, {{"type", "Image"}}, {{"type", "Button"}}}}},
             {{"name", "LeftGuide"}, {"active", false}},
             {{"name", "Hold"},
              {"components",
               {rect,
                {{"type", "ButtonGuideArrowActivator"},
                 {"buttonGuideArrow", "Canvas/Hold/Guide"},
                 {"shouldHoldButton", true}}}},
              {"children",
               {{{"name", "Guide"},
                 {"active", false},
                 {"children",
                  {{{"name", "Arrow"}, {"active", false}},
                   {{"name", "Hint"}, {"active", false}}}}}}}}}}}}}};
}

// The world belongs to the fixture, so a test may load a scene twice and find the saved key of the
// first load still there.
class Tutorials : public ::testing::Test {
protected:
    // Runs one frame before Instance() is dereferenced, since typing starts on that frame. The
    // load uses EXPECT because gtest's ASSERT macros need a function returning void. The reference
    // belongs to the scene just loaded: after another load, take it again.
    TutManager& Load(json texts) {
        EXPECT_TRUE(w.LoadJson(Tutorial(std::move(texts)), "Test"));
        w.Frames(1);
        return *TutManager::Instance();
    }
    // The text as drawn, after shaping, because the label is marked Persian. The label's `text`
    // field holds the same entry in reading order.
    std::string Shown() { return w.Get<engine::Text>("Canvas/Panel/Text")->Shown(); }
    // Also false when only a parent is off, so a next button under a closed panel counts as
    // hidden. The path must exist: Find gives null for an absent object.
    bool Active(const char* p) { return w.Find(p)->activeInHierarchy(); }
    TestWorld w;
};

// Each speed is sampled twice: shortly before the entry should be complete, when only a prefix may
// show and the next button is hidden, and shortly after, when both the whole text and the button
// must be there.
TEST(TutorialPace, AThirtyCharacterEntryTypesAtTheConversationsPaceAndThePlayersTextSpeed) {
    // Typing starts on the first frame: a first 0.1 s, then a letter every 0.05 s at the
    // normal speed, twice as long when slow, half when fast, all at once when instant.
    const struct {
        ReadingSettings::Speed speed;
        // The first 0.1 s is the same at each speed; only the letter interval scales. For 30
        // letters: slow 0.1 + 30 * 0.1 = 3.1, normal 0.1 + 30 * 0.05 = 1.6, fast 0.1 + 30 * 0.025
        // = 0.85.
        float fullAfter;
    } cases[] = {{ReadingSettings::Speed::Slow, 3.1f},
                 {ReadingSettings::Speed::Normal, 1.6f},
                 {ReadingSettings::Speed::Fast, 0.85f},
                 {ReadingSettings::Speed::Instant, 0.1f}};
    // ASCII letters take one byte each, so size() and substr() below count letters.
    const std::string text(30, 'a');
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.speed));
        TestWorld world;
        // Set before the scene loads, as the first frame already starts typing.
        ReadingSettings::SetTextSpeed(c.speed);
        ASSERT_TRUE(world.LoadJson(Tutorial(json::array({Entry(text), Entry("b")})), "Test"));
        world.Frames(1);
        TutManager& t = *TutManager::Instance();
        EXPECT_TRUE(t.isInTutorial);
        EXPECT_TRUE(world.Find("Canvas/Panel")->activeInHierarchy());
        EXPECT_TRUE(world.Get<engine::Button>("Canvas/Pause")->interactable)
            << "the round can be paused while the panel is up";
        EXPECT_TRUE(world.Get<Mover>("Figure")->MoverInTuturial());
        // The label holds the entry in reading order under an empty first line.
        auto typed = [&] { return world.Get<engine::Text>("Canvas/Panel/Text")->text; };
        const std::string whole = "\n" + text;
        float waited = 0;
        // Instant has no halfway state to sample. For normal speed the wait is 1.6 - 0.2 = 1.4 s,
        // about 26 of the 30 letters.
        if (c.speed != ReadingSettings::Speed::Instant) {
            waited = c.fullAfter - 0.2f;
            world.Seconds(waited);
            EXPECT_LT(typed().size(), whole.size());
            EXPECT_EQ(typed(), whole.substr(0, typed().size())) << "typed from the start";
            EXPECT_FALSE(world.Find("Canvas/Panel/Next")->activeInHierarchy());
        }
        // Brings the total to fullAfter + 0.1 s whether or not the first sample was taken: for
        // normal speed 1.7 - 1.4 = 0.3 s more.
        world.Seconds(c.fullAfter + 0.1f - waited);
        EXPECT_EQ(typed(), whole);
        EXPECT_TRUE(world.Find("Canvas/Panel/Next")->activeInHierarchy());
        EXPECT_FALSE(t.IsTyping());
    }
}

// A tap completes the entry instead of moving on to the next one, and the typing under way must
// stop, or it would overwrite the full text with a shorter prefix.
TEST_F(Tutorials, ATapWhileTypingShowsTheWholeEntryOnLinesAndItsNextButton) {
    TutManager& t = Load(json::array({Entry("سلام$دوست من"), Entry("b")}));
    // At the normal speed this is about halfway through the twelve characters, so the tap lands
    // while letters are still missing.
    w.Seconds(0.4f);
    ASSERT_TRUE(t.IsTyping());
    // The tap is built from a press in one frame and a release in the next, because w.Tap aims at
    // a named object and this one is aimed at none.
    engine::Input::SetPointer({1900, 1000});
    engine::Input::SetPointerHeld(true);
    w.Frames(1);
    engine::Input::BeginFrame();
    engine::Input::SetPointerHeld(false);
    w.Frames(1);
    engine::Input::BeginFrame();
    // GetLines puts the pieces last first, each followed by a break. GetText then reverses the
    // whole, which brings the final break to the front; that is the empty first line of the label.
    EXPECT_EQ(Shown(), PersianLang::GetText(PersianLang::GetLines("سلام$دوست من")));
    EXPECT_EQ(w.Get<engine::Text>("Canvas/Panel/Text")->text, "\nسلام\nدوست من")
        << "the whole entry, each part on its own line under an empty first line";
    EXPECT_TRUE(Active("Canvas/Panel/Next"));
    // Longer than the rest of the typing would have taken, so typing that had survived the tap
    // would show up here.
    w.Seconds(2);
    EXPECT_EQ(Shown(), PersianLang::GetText(PersianLang::GetLines("سلام$دوست من")))
        << "the typing does not go on after the tap";
}

// Closing the panel and finishing are separate. Entry 1 closes the panel and releases the mover,
// but the key stays 0 until entry 2, the last, is shown. Only a saved key keeps the tutorial and
// the guide arrow off on the next load.
TEST_F(Tutorials, TheLastEntryShownIsSavedAndTheSceneThenStartsWithoutTutorialOrGuides) {
    TutManager& t = Load(json::array({Entry("a"), Entry("b", true, true), Entry("c")}));
    EXPECT_TRUE(Active("Canvas/Hold/Guide"));
    EXPECT_TRUE(Active("Canvas/Hold/Guide/Hint")) << "a button to hold shows its hint";
    // Enough for a one-letter entry to finish typing and bring up the next button, which the tap
    // needs.
    w.Seconds(0.5f);
    ASSERT_TRUE(w.Tap("Canvas/Panel/Next"));
    w.Seconds(0.5f);
    ASSERT_TRUE(w.Tap("Canvas/Panel/Next"));
    EXPECT_FALSE(Active("Canvas/Panel")) << "entry 1 closes the panel";
    EXPECT_FALSE(w.Get<Mover>("Figure")->MoverInTuturial());
    EXPECT_TRUE(w.Get<engine::Button>("Canvas/Pause")->interactable);
    EXPECT_EQ(w.plain.GetInt("Test", 0), 0);
    // Called directly because the closed panel hides the next button.
    t.ShowNextText();
    EXPECT_EQ(w.plain.GetInt("Test", 0), 1);
    EXPECT_FALSE(t.isInTutorial);

    // The same world, so the key saved above is still set when this scene starts.
    ASSERT_TRUE(w.LoadJson(Tutorial(json::array({Entry("a"), Entry("b")})), "Test"));
    w.Frames(1);
    EXPECT_FALSE(TutManager::Instance()->isInTutorial);
    EXPECT_FALSE(Active("Canvas/Panel"));
    EXPECT_FALSE(Active("Canvas/Hold/Guide"));
    EXPECT_FALSE(w.Get<Mover>("Figure")->MoverInTuturial());
}

// Two entries make 0 and 1 the valid steps; -1 and 9 lie on either side. The tutorial must end
// cleanly and be saved, so that a wrong step cannot leave the mover held.
TEST_F(Tutorials, AStepOutsideTheTableIsOneErrorAndEndsTheTutorial) {
    for (int step : {-1, 9}) {
        TutManager& t = Load(json::array({Entry("a", false), Entry("b", false)}));
        // The count runs on through the world, so the second pass compares against its own
        // starting value.
        const int errors = w.ErrorLines();
        t.TutIsDone(step);
        EXPECT_EQ(w.ErrorLines(), errors + 1) << step;
        EXPECT_FALSE(t.isInTutorial);
        EXPECT_FALSE(Active("Canvas/Panel"));
        EXPECT_FALSE(w.Get<Mover>("Figure")->MoverInTuturial());
        EXPECT_EQ(w.plain.GetInt("Test", 0), 1);
        // Without this the second pass would load a scene whose tutorial counts as done and would
        // not start.
        w.plain.DeleteKey("Test");
    }
}

// The entry asks for no next button, yet gets one: with no text to read and no button, the player
// would have no way on.
TEST_F(Tutorials, AnEmptyEntryIsAnErrorButStillOffersTheNextButton) {
    Load(json::array({Entry("", false), Entry("b")}));
    w.Seconds(0.5f);
    EXPECT_TRUE(Active("Canvas/Panel/Next"));
    EXPECT_EQ(w.ErrorLines(), 1);
    ASSERT_TRUE(w.Tap("Canvas/Panel/Next"));
    EXPECT_EQ(TutManager::Instance()->currentTextIndex, 1);
}

// With two entries the second tap asks for index 2, which is past the end and finishes the
// tutorial instead of showing anything.
TEST_F(Tutorials, NextPastTheLastEntryEndsItAndSavesIt) {
    TutManager& t = Load(json::array({Entry("a"), Entry("b")}));
    w.Seconds(0.5f);
    ASSERT_TRUE(w.Tap("Canvas/Panel/Next"));
    w.Seconds(0.5f);
    ASSERT_TRUE(w.Tap("Canvas/Panel/Next"));
    EXPECT_FALSE(t.isInTutorial);
    EXPECT_FALSE(Active("Canvas/Panel"));
    EXPECT_FALSE(w.Get<Mover>("Figure")->MoverInTuturial());
    EXPECT_EQ(w.plain.GetInt("Test", 0), 1);
}

TEST_F(Tutorials, ASecondTutorialInTheSceneRemovesItself) {
    json scene = Tutorial(json::array({Entry("a")}));
    // Index 1 is the "Tutorial" object in the list built by Tutorial(). The copy differs only in
    // name, so that Find can tell the two apart, and comes last, so the first one keeps
    // Instance().
    json second = scene["objects"][1];
    second["name"] = "Tutorial2";
    scene["objects"].push_back(second);
    ASSERT_TRUE(w.LoadJson(scene, "Test"));
    w.Frames(1);
    EXPECT_EQ(w.Find("Tutorial2"), nullptr);
    EXPECT_EQ(TutManager::Instance(), w.Get<TutManager>("Tutorial"));
}

}  // namespace
