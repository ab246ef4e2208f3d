/*
 * Measures how long an AudioSource counts as playing when only the test world's clock moves. Each
 * test loads a scene with one object, "Speaker", starts sound on its AudioSource, steps simulated
 * seconds and compares isPlaying() with the clip lengths. Looping, overlapping one-shots and
 * switching the object off and on are each followed this way.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "TestWorld.h"

namespace {

using engine::AudioSource;
using nlohmann::json;

// click.wav lasts 0.045 s and splash.wav 1.9 s; no audio library runs here, so both lengths
// come from the files' headers.
json Source(const std::string& clip, bool loop = false) {
    return {{"objects",
             {{{"name", "Speaker"},
               {"components", {{{"type", "AudioSource"}, {"clip", clip}, {"loop", loop}}}}}}}};
}

TEST(AudioSourceTiming, AClipEndsAtItsLengthUnlessItLoops) {
    TestWorld w;
    ASSERT_TRUE(w.LoadJson(Source("audio/splash.wav")));
    AudioSource* s = w.Get<AudioSource>("Speaker");
    s->Play();
    EXPECT_NEAR(engine::AudioClips::Length("audio/splash.wav"), 1.9f, 1e-3f);
    // 1.8 s falls just short of the 1.9 s clip; the next 0.2 s brings the total to 2.0 s, past its
    // end.
    w.Seconds(1.8f);
    EXPECT_TRUE(s->isPlaying());
    w.Seconds(0.2f);
    EXPECT_FALSE(s->isPlaying());

    s->loop = true;
    s->Play();
    w.Seconds(5);
    EXPECT_TRUE(s->isPlaying());
    // The loop wraps the position instead of letting it grow: 5 s is two full passes of 1.9 s and
    // about 1.2 s more.
    EXPECT_LT(s->time(), 1.9f);
}

TEST(AudioSourceTiming, OneShotsKeepTheSourcePlayingAndStopEndsThemAll) {
    TestWorld w;
    ASSERT_TRUE(w.LoadJson(Source("audio/click.wav")));
    AudioSource* s = w.Get<AudioSource>("Speaker");
    s->PlayOneShot("audio/splash.wav");
    s->PlayOneShot("audio/click.wav");
    EXPECT_TRUE(s->isPlaying());
    w.Seconds(1);
    EXPECT_TRUE(s->isPlaying());  // the chime still rings
    w.Seconds(1);
    EXPECT_FALSE(s->isPlaying());

    s->PlayOneShot("audio/splash.wav");
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    s->PlayOneShot("audio/no_such_sound.wav");  // cannot be timed: does not count as playing
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSourceTiming, DisablingStopsAndPlayOnAwakeStartsAgainOnEnable) {
    TestWorld w;
    json scene = Source("audio/splash.wav", true);
    // Set before loading, because loading already enables the object and so starts the clip.
    scene["objects"][0]["components"][0]["playOnAwake"] = true;
    ASSERT_TRUE(w.LoadJson(scene));
    AudioSource* s = w.Get<AudioSource>("Speaker");
    EXPECT_TRUE(s->isPlaying());
    w.Find("Speaker")->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    w.Find("Speaker")->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

}  // namespace
