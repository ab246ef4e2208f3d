/*
 * Checks the options window and the credits of the shipped menu, driven by the pointer after a
 * cold start. The settings tests follow a switch through three places that must agree: the toggle
 * on screen, the saved mute key and the level in the audio mixer. Saved values have to be written
 * before Start(), since the game picks them up as it loads. The credits test reads the moving
 * column's position while time runs, while the pointer is held and after a full round.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "core/SavedKeys.h"
#include "core/Scenes.h"
#include "menus/CreditsWindow.h"
#include "menus/Menu_Options.h"
#include "online/ServerSystem.h"
#include "platform/audio/AudioMixer.h"
#include "platform/device/DeviceInfo.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace {

constexpr const char* kMusic = "Menu/Canvas/Options/Panel/Music";
constexpr const char* kDialogue = "Menu/Canvas/Options/Panel/Dialogue";

float Mixer(const char* parameter) {
    // The starting value of 1 is neither of the levels the tests expect, 0 and -80, so a parameter
    // the mixer does not fill in fails the check.
    float db = 1;
    engine::AudioMixer::GetFloat(parameter, db);
    return db;
}

// The menu as the game ships it, reached from a cold start in the core, driven by the pointer.
class MenuOptionsTest : public ::testing::Test {
protected:
    void Start() {
        ASSERT_TRUE(w.LoadScene("Core"));
        ASSERT_TRUE(w.StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }));
        w.Seconds(1);
        Tap("Menu/Canvas/FirstScreen");
        w.Seconds(0.5f);  // the buttons fade in, and take taps once they show
    }
    void Tap(const char* path) { ASSERT_TRUE(w.PointerTap(path)) << path; }

    TestWorld w;
};

TEST_F(MenuOptionsTest, TheSwitchesShowTheSavedSettingsAndApplyAChangeAtOnce) {
    // The saved value is a mute flag and the switch shows the opposite: 1 in the store means the
    // switch is off.
    w.plain.SetInt(SavedKeys::AudioVolume_Musics_Mute, 1);
    w.plain.SetInt(SavedKeys::AudioVolume_Dialogues_Mute, 1);
    Start();
    Tap("Menu/Canvas/SecondScreen/OptionsButton");
    ASSERT_TRUE(w.Find("Menu/Canvas/Options")->activeInHierarchy());
    EXPECT_FALSE(w.Get<engine::Toggle>(kMusic)->isOn);
    EXPECT_FALSE(w.Get<engine::Toggle>(kDialogue)->isOn);
    EXPECT_EQ(w.plain.GetInt(SavedKeys::AudioVolume_Musics_Mute, -1), 1)
        << "opening changes nothing";

    Tap(kDialogue);
    EXPECT_EQ(Mixer("Dialogue"), 0);
    // Music has not been touched yet, so -80 here comes from the mute saved before the start.
    EXPECT_EQ(Mixer("Music"), -80);
    EXPECT_EQ(w.plain.GetInt(SavedKeys::AudioVolume_Dialogues_Mute, -1), 0);

    // Turning the two switches opposite ways shows that each writes only its own key and its own
    // mixer level.
    Tap(kMusic);
    Tap(kDialogue);
    EXPECT_EQ(Mixer("Music"), 0);
    EXPECT_EQ(Mixer("Dialogue"), -80);
    EXPECT_EQ(w.plain.GetInt(SavedKeys::AudioVolume_Musics_Mute, -1), 0);
    EXPECT_EQ(w.plain.GetInt(SavedKeys::AudioVolume_Dialogues_Mute, -1), 1);

    Tap("Menu/Canvas/Options/Panel/Close");
    EXPECT_FALSE(w.Find("Menu/Canvas/Options")->activeInHierarchy());
    // Opening the window again must show the changed settings, not those it was first opened with.
    Tap("Menu/Canvas/SecondScreen/OptionsButton");
    EXPECT_TRUE(w.Get<engine::Toggle>(kMusic)->isOn);
    EXPECT_FALSE(w.Get<engine::Toggle>(kDialogue)->isOn);
}

TEST_F(MenuOptionsTest, TheVersionLineNamesTheBuildTheTitleAndThePlayer) {
    w.plain.SetString(SavedKeys::playfabTitleID, "koocheh");
    Start();
    Tap("Menu/Canvas/SecondScreen/OptionsButton");
    const std::string line = w.Get<engine::Text>("Menu/Canvas/Options/Panel/Version")->text;
    EXPECT_EQ(line, Menu_Options::VersionLine());
    // Only the beginning is compared, because the player's id may follow.
    EXPECT_TRUE(line.starts_with("Version: " + device::DeviceInfo::AppVersion() + " - koocheh" +
                                 std::string(Menu_Options::kBuildMarker)))
        << line;
    // Once the login has given the player an id, the line ends with it.
    ServerSystem::Instance()->PlayfabID = "7F3A21";
    // The window is closed and opened again so that the line is built anew with the id.
    Tap("Menu/Canvas/Options/Panel/Close");
    Tap("Menu/Canvas/SecondScreen/OptionsButton");
    EXPECT_TRUE(
        w.Get<engine::Text>("Menu/Canvas/Options/Panel/Version")->text.ends_with("-K-7F3A21"));
}

TEST_F(MenuOptionsTest, TheCreditsScrollInALoopAndWaitWhileHeld) {
    Start();
    Tap("Menu/Canvas/SecondScreen/OptionsButton");
    Tap("Menu/Canvas/Options/Panel/CreditsButton");
    CreditsWindow* credits = w.Get<CreditsWindow>("Menu");
    ASSERT_TRUE(w.Find("Menu/Canvas/Credits")->activeInHierarchy());
    // A reference, so each check below reads where the column is at that moment; `held` further
    // down is a copy on purpose.
    const float& y = credits->contentTransform->anchoredPosition.y;
    EXPECT_NEAR(y, credits->startY, credits->speed * 0.1f);
    w.Seconds(1);
    EXPECT_NEAR(y, credits->startY + credits->speed, credits->speed * 0.1f);

    // Held, the column stays where it is; let go, it moves on.
    engine::Input::BeginFrame();
    engine::Input::SetPointer({960, 540});
    engine::Input::SetPointerHeld(true);
    w.Frames(1);
    // Taken one frame into the hold, when the window has already seen the pointer down.
    const float held = y;
    w.Seconds(1);
    EXPECT_FLOAT_EQ(y, held);
    engine::Input::BeginFrame();
    engine::Input::SetPointerHeld(false);
    w.Seconds(1);
    EXPECT_GT(y, held);

    // At its end it starts again from the bottom.
    w.Seconds((credits->endY - credits->startY) / credits->speed);
    EXPECT_LT(y, held + credits->speed * 2);
}

}  // namespace
