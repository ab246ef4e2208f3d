/*
 * Drives the UI with scripted pointer and touch input and checks which widget reacts. Each test
 * gets a fixture that loads the same scene, adds a counting listener to its four buttons and runs
 * one frame. Input then goes in frame by frame: BeginFrame, the new pointer or touch state, one
 * frame of the world. Press and release have to arrive in separate frames, since a click needs
 * both on one widget. Results are read from the click counts, from the toggles' isOn and from
 * which objects are active.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TestWorld.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"

namespace {

using nlohmann::json;

// Two canvases: a menu with buttons and switches, and an overlay sorted above it (though listed
// first) that holds a modal backdrop, off until a test turns it on. Points are on the
// 1920x1080 canvas, centre (960, 540); Front is drawn after Back and covers its right half.
json Scene() {
    // Positions are offsets from the canvas centre with y upwards: Switch at (600, -300) lies at
    // (960 + 600, 540 - 300) = (1560, 240). Backdrop has anchors 0 to 1 and no extra size, so it
    // stretches over the whole canvas. WithIcon carries a Button but no Image of its own; its only
    // picture is on the child.
    return json::parse(R"({"objects": [
  {"name": "Overlay", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
    {"name": "Backdrop", "active": false,
     "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                     "sizeDelta": [0, 0]}, {"type": "Image"}],
     "children": [
       {"name": "Ok", "components": [
         {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [200, 100]},
         {"type": "Image"}, {"type": "Button"}]}]}]},
  {"name": "Menu", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [400, 200]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "Front", "components": [
      {"type": "RectTransform", "anchoredPosition": [200, 0], "sizeDelta": [400, 200]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "WithIcon", "components": [
      {"type": "RectTransform", "anchoredPosition": [-600, -300], "sizeDelta": [300, 200]},
      {"type": "Button"}],
     "children": [{"name": "Icon", "components": [
       {"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"}]}]},
    {"name": "Switch", "components": [
      {"type": "RectTransform", "anchoredPosition": [600, -300], "sizeDelta": [200, 100]},
      {"type": "Image"},
      {"type": "Toggle", "graphic": "Menu/Switch/Mark",
       "onValueChanged": [{"target": "Menu/Follower", "component": "Toggle", "call": "SetIsOn",
                           "arg": true}]}],
     "children": [{"name": "Mark", "components": [{"type": "RectTransform"}]}]},
    {"name": "Follower", "components": [
      {"type": "RectTransform", "anchoredPosition": [600, 300]}, {"type": "Toggle"}]}]}
]})");
}

// Back spans x 760 to 1160 and Front 960 to 1360, both y 440 to 640. So x 860 meets Back alone,
// 1060 meets both and 1300 Front alone. Moving a widget in Scene means working these points out
// again.
constexpr engine::Vec2 kBackOnly{860, 540};  // left half of Back
constexpr engine::Vec2 kOverlap{1060, 540};  // Back and Front
constexpr engine::Vec2 kFrontOnly{1300, 540};
constexpr engine::Vec2 kIcon{360, 240};
constexpr engine::Vec2 kIconFrame{460, 290};  // WithIcon's own rectangle, outside the icon
constexpr engine::Vec2 kSwitch{1560, 240};
constexpr engine::Vec2 kNothing{100, 1000};

// gtest builds a new fixture for each test, so neither the world nor the counts pass from one test
// to the next.
class UiInputTest : public ::testing::Test {
protected:
    void SetUp() override { Reload(); }

    // A fresh copy of the scene, the counts cleared.
    void Reload() {
        clicks.clear();
        ASSERT_TRUE(w.LoadJson(Scene(), "Test"));
        // Listeners belong to the buttons just loaded, so they have to be added again on every
        // load. The names are string literals, which is why a lambda may keep the bare pointer.
        for (const char* name :
             {"Menu/Back", "Menu/Front", "Menu/WithIcon", "Overlay/Backdrop/Ok"}) {
            w.Get<engine::Button>(name)->clicked.Add([this, name] { ++clicks[name]; });
        }
        w.Frames(1);
    }

    // One call is one frame with the pointer at this place and in this state. Calling it again
    // with held still true is a drag, not a second press.
    void Pointer(engine::Vec2 at, bool held) {
        engine::Input::BeginFrame();
        engine::Input::SetPointer(at);
        engine::Input::SetPointerHeld(held);
        w.Frames(1);
    }
    void Tap(engine::Vec2 at) {
        Pointer(at, true);
        Pointer(at, false);
    }
    // A name that was never clicked is added with a count of 0, which leaves TotalClicks as it
    // was.
    int Clicks(const std::string& name) { return clicks[name]; }
    int TotalClicks() {
        int n = 0;
        for (const auto& [name, c] : clicks) n += c;
        return n;
    }

    TestWorld w;
    std::map<std::string, int> clicks;
};

// The named button must have one click and the total must be one as well; the total is what shows
// that Back got nothing when Front was tapped above it. Icon has no Button, so a tap on it has to
// reach its parent WithIcon.
TEST_F(UiInputTest, ATapGoesToTheTopmostWidgetUnderThePointerOnly) {
    struct Case {
        engine::Vec2 at;
        const char* expected;
    };
    for (const Case& c : {Case{kBackOnly, "Menu/Back"}, Case{kOverlap, "Menu/Front"},
                          Case{kFrontOnly, "Menu/Front"}, Case{kIcon, "Menu/WithIcon"},
                          Case{kIconFrame, "Menu/WithIcon"}}) {
        clicks.clear();
        Tap(c.at);
        EXPECT_EQ(Clicks(c.expected), 1) << c.expected;
        EXPECT_EQ(TotalClicks(), 1) << c.expected;
    }
    clicks.clear();
    Tap(kNothing);
    EXPECT_EQ(TotalClicks(), 0);
}

TEST_F(UiInputTest, AModalBackdropShieldsEverythingBehindIt) {
    w.Find("Overlay/Backdrop")->SetActive(true);
    for (engine::Vec2 at : {kBackOnly, kOverlap, kIcon, kSwitch}) Tap(at);
    EXPECT_EQ(TotalClicks(), 0);
    // The switch is not among the counted buttons, so its state is checked directly.
    EXPECT_FALSE(w.Get<engine::Toggle>("Menu/Switch")->isOn);

    // Ok's centre: (960, 540 - 300). It spans x 860 to 1060 and y 190 to 290, so none of the four
    // taps before touched it.
    Tap({960, 240});
    EXPECT_EQ(Clicks("Overlay/Backdrop/Ok"), 1) << "the modal's own button still works";
}

TEST_F(UiInputTest, AnOverlayThatLetsRaysThroughDoesNotShield) {
    struct Case {
        const char* what;
        void (*open)(TestWorld&);
    };
    const Case cases[] = {
        {"image that is no raycast target",
         [](TestWorld& t) { t.Get<engine::Image>("Overlay/Backdrop")->raycastTarget = false; }},
        {"image switched off",
         [](TestWorld& t) { t.Get<engine::Image>("Overlay/Backdrop")->SetEnabled(false); }},
        {"canvas group that does not block raycasts",
         [](TestWorld& t) {
             // The group sits on the parent, Overlay, and has to act on Backdrop below it.
             t.Find("Overlay")->AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
         }},
    };
    for (const Case& c : cases) {
        TestWorld& t = w;
        c.open(t);
        w.Find("Overlay/Backdrop")->SetActive(true);
        Tap(kBackOnly);
        EXPECT_EQ(Clicks("Menu/Back"), 1) << c.what;
        // Undoes this case's change, so that the next one is tested alone, and sets the counts
        // back to zero.
        Reload();
    }
}

TEST_F(UiInputTest, AReleaseAwayFromThePressedWidgetIsNoClick) {
    Pointer(kBackOnly, true);
    EXPECT_TRUE(w.Get<engine::Button>("Menu/Back")->IsPressed());
    // The release frame both moves the pointer and lets go, so the widget under it differs from
    // the one pressed.
    Pointer(kFrontOnly, false);
    EXPECT_EQ(TotalClicks(), 0) << "neither the pressed widget nor the one under the release";
    EXPECT_FALSE(w.Get<engine::Button>("Menu/Back")->IsPressed());

    Pointer(kBackOnly, true);
    // The press stays with Back while the pointer is over nothing; only the place of the release
    // decides. The count of 1 below is this click alone, as the first release gave none.
    Pointer(kNothing, true);  // dragged off and back before letting go
    Pointer(kBackOnly, false);
    EXPECT_EQ(Clicks("Menu/Back"), 1);

    Pointer(kFrontOnly, true);
    // Front goes between the press and the release, with the pointer still on its place.
    w.Find("Menu/Front")->SetActive(false);
    Pointer(kFrontOnly, false);
    EXPECT_EQ(Clicks("Menu/Front"), 0) << "a widget gone away meanwhile is not clicked";
}

TEST_F(UiInputTest, AWidgetThatTakesNoInputIsNotClickedAndItsImageStillShields) {
    w.Get<engine::Button>("Menu/Front")->interactable = false;
    Tap(kOverlap);
    EXPECT_EQ(TotalClicks(), 0) << "Front is on top there, with its image";

    // The group turns off every widget under Menu at once, here Back and Switch, though their own
    // interactable is untouched. The counts are not cleared before, so the zero below covers both
    // halves of the test.
    w.Find("Menu")->AddComponent<engine::CanvasGroup>().interactable = false;
    Tap(kBackOnly);
    Tap(kSwitch);
    EXPECT_EQ(TotalClicks(), 0);
    EXPECT_FALSE(w.Get<engine::Toggle>("Menu/Switch")->isOn);
}

TEST_F(UiInputTest, ATapFlipsASwitchShowsItsMarkAndRunsItsBoundActions) {
    auto* toggle = w.Get<engine::Toggle>("Menu/Switch");
    std::vector<bool> seen;
    toggle->valueChanged.Add([&](bool on) { seen.push_back(on); });
    EXPECT_FALSE(w.Find("Menu/Switch/Mark")->activeSelf()) << "off at load: mark hidden";

    Tap(kSwitch);
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(w.Find("Menu/Switch/Mark")->activeSelf());
    EXPECT_TRUE(w.Get<engine::Toggle>("Menu/Follower")->isOn) << "bound SetIsOn(true) ran";

    // The second tap announces false. The bound action has a fixed argument of true, so it does
    // not pass the switch's own value on to Follower.
    Tap(kSwitch);
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(w.Find("Menu/Switch/Mark")->activeSelf());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    // The first call changes the value and shows the mark without telling listeners; the second
    // finds the value already true. So seen keeps the two entries from the taps.
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetIsOn(true);
    EXPECT_TRUE(w.Find("Menu/Switch/Mark")->activeSelf());
    EXPECT_EQ(seen.size(), 2u) << "no change announced for a mirrored or unchanged value";
}

}  // namespace

TEST_F(UiInputTest, ASecondFingerTapsWhileTheFirstHoldsAButton) {
    Pointer(kBackOnly, true);
    // Sends only finger 7 and leaves the pointer alone, so the pointer's held state must last over
    // BeginFrame and the press on Back must live through these frames.
    auto touch = [&](engine::Vec2 at, bool held) {
        engine::Input::BeginFrame();
        engine::Input::SetTouch(7, at, held);
        w.Frames(1);
    };
    touch(kFrontOnly, true);
    touch(kFrontOnly, false);
    EXPECT_EQ(Clicks("Menu/Front"), 1);
    EXPECT_TRUE(w.Get<engine::Button>("Menu/Back")->IsPressed()) << "the first finger holds on";
    EXPECT_EQ(Clicks("Menu/Back"), 0);

    touch(kIcon, true);
    touch(kNothing, false);
    EXPECT_EQ(Clicks("Menu/WithIcon"), 0) << "lifted away from the widget it pressed";

    Pointer(kBackOnly, false);
    EXPECT_EQ(Clicks("Menu/Back"), 1);
    // One click on Front by touch and one on Back by the pointer; the touch lifted over nothing
    // adds none.
    EXPECT_EQ(TotalClicks(), 2);
}
