#include <gtest/gtest.h>

#include "TestWorld.h"
#include "core/SavedKeys.h"
#include "core/Scenes.h"
#include "platform/audio/AudioMixer.h"
#include "platform/input/Input.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiLayout.h"

namespace {

constexpr const char* kMusic = "Menu/Canvas/Options/Panel/Music";
constexpr const char* kDialogue = "Menu/Canvas/Options/Panel/Dialogue";

float Mixer(const char* parameter) {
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
    }
    void Tap(const char* path) {
        const engine::Rect r = engine::UiLayout::RectOf(*w.Find(path));
        for (const bool held : {true, false}) {
            engine::Input::BeginFrame();
            engine::Input::SetPointer({r.x + r.width / 2, r.y + r.height / 2});
            engine::Input::SetPointerHeld(held);
            w.Frames(1);
        }
    }

    TestWorld w;
};

TEST_F(MenuOptionsTest, TheSwitchesShowTheSavedSettingsAndApplyAChangeAtOnce) {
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
    EXPECT_EQ(Mixer("Music"), -80);
    EXPECT_EQ(w.plain.GetInt(SavedKeys::AudioVolume_Dialogues_Mute, -1), 0);

    Tap(kMusic);
    Tap(kDialogue);
    EXPECT_EQ(Mixer("Music"), 0);
    EXPECT_EQ(Mixer("Dialogue"), -80);
    EXPECT_EQ(w.plain.GetInt(SavedKeys::AudioVolume_Musics_Mute, -1), 0);
    EXPECT_EQ(w.plain.GetInt(SavedKeys::AudioVolume_Dialogues_Mute, -1), 1);

    Tap("Menu/Canvas/Options/Panel/Close");
    EXPECT_FALSE(w.Find("Menu/Canvas/Options")->activeInHierarchy());
    Tap("Menu/Canvas/SecondScreen/OptionsButton");
    EXPECT_TRUE(w.Get<engine::Toggle>(kMusic)->isOn);
    EXPECT_FALSE(w.Get<engine::Toggle>(kDialogue)->isOn);
}

}  // namespace
