/*
 * Drives the music object frame by frame and checks its volume, clip position and playing state
 * against a full volume of 0.8 and a fade time of one second. The fixture writes those two
 * settings before it loads the scene, so that they are in place when the object starts. The tests
 * then let simulated time pass and read the audio source directly. The settings are global, so
 * teardown resets them to keep them out of later tests.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "core/GameSettings.h"
#include "core/MainMusic.h"

namespace {

// The music object alone, without the scene flow that plays and stops it on scene changes.
class MainMusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameSettings::Current().MaxVolume = 0.8f;
        GameSettings::Current().FadeTime = 1;
        ASSERT_TRUE(w.LoadJson(nlohmann::json::parse(R"({"objects": [
          {"name": "Music", "components": [
            {"type": "AudioSource", "clip": "audio/menu_theme.ogg", "loop": true},
            {"type": "MainMusic", "MyAudioSource": "Music"}]}]})")));
        music = MainMusic::Instance();
        source = w.Get<engine::AudioSource>("Music");
        w.Frames(1);
    }
    void TearDown() override { GameSettings::Reset(); }

    TestWorld w;
    MainMusic* music = nullptr;
    engine::AudioSource* source = nullptr;
};

TEST_F(MainMusicTest, StartsSilentAndFadesInToTheSettingsFullVolume) {
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(source->volume, 0);
    source->mute = true;
    music->Play();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(source->mute) << "a start clears the mute switch";
    w.Seconds(0.5f);
    // Half of a one-second fade to 0.8 is 0.4; the tolerance allows for time that moves in whole
    // frames.
    EXPECT_NEAR(source->volume, 0.4f, 0.03f);
    w.Seconds(0.6f);
    EXPECT_FLOAT_EQ(source->volume, 0.8f);
}

TEST_F(MainMusicTest, PlayWhilePlayingOnlyFadesAndNeverRestartsTheClip) {
    music->Play();
    w.Seconds(2);
    const float position = source->time();
    // The clip must be well under way here, or the later comparison could not tell a restart from
    // a clip that went on.
    ASSERT_GT(position, 1.5f);
    source->volume = 0.2f;  // as if something had turned it down
    music->Play();
    w.Frames(1);
    EXPECT_GT(source->time(), position) << "the clip went on from where it was";
    EXPECT_GT(source->volume, 0.2f);
    w.Seconds(1.1f);
    EXPECT_FLOAT_EQ(source->volume, 0.8f);
}

TEST_F(MainMusicTest, StopThenPlayBeforeTheFadeEndsKeepsTheClipAndFadesUpFromWhereItIs) {
    music->Play();
    w.Seconds(2);
    music->Stop();
    w.Seconds(0.5f);
    const float halfway = source->volume;
    EXPECT_NEAR(halfway, 0.4f, 0.03f);
    const float position = source->time();

    music->Play();
    w.Frames(1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(source->time(), position);
    EXPECT_GT(source->volume, halfway);
    // A jump to full volume would add about 0.4 in this one frame.
    EXPECT_LT(source->volume, halfway + 0.1f) << "a fade from the current volume, not a jump";
    w.Seconds(1.1f);
    EXPECT_FLOAT_EQ(source->volume, 0.8f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(MainMusicTest, AFinishedFadeOutStopsTheMusicAndStopWhenSilentDoesNothing) {
    music->Play();
    w.Seconds(1.1f);
    music->Stop();
    w.Seconds(1.1f);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(source->volume, 0);

    music->Stop();
    w.Seconds(0.5f);
    EXPECT_FALSE(music->IsPlaying());
    music->Play();
    w.Frames(1);
    EXPECT_TRUE(music->IsPlaying());
    // The clip had run for more than a second before it stopped, so a position this small can only
    // come from a restart.
    EXPECT_LT(source->time(), 0.1f) << "a stopped clip starts from the beginning";
}

}  // namespace
