/*
 * Asks a player of short voice lines for one dialogue moment after another and checks which clips
 * it lets through. The fixture's scene gives each moment its own clip list, chance and force flag,
 * so a test picks the moment that isolates the rule it needs. Results are read by counting the
 * "Played" entries, and from the last clip and the audio source.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "core/PlayerAudio.h"
#include "platform/engine/Random.h"

namespace {

class PlayerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(w.LoadJson(nlohmann::json::parse(R"({"objects": [
          {"name": "Figure", "components": [
            {"type": "AudioSource", "clip": "audio/long_line.wav"},
            {"type": "PlayerAudio", "audioSource": "Figure", "dialouges": [
              {"dialogueType": "itemRecieved", "dialogueClips": ["audio/a.wav", "audio/b.wav"],
               "dialogueChance": 100},
              {"dialogueType": "itemDelivered", "dialogueClips": ["audio/a.wav"],
               "dialogueChance": 0},
              {"dialogueType": "placeAdded", "dialogueClips": ["audio/only.wav"],
               "dialogueChance": 100},
              {"dialogueType": "placeRemoved", "dialogueClips": ["audio/forced.wav"],
               "dialogueChance": 100, "force": true}]}]}]})")));
        barks = w.Get<PlayerAudio>("Figure");
        source = w.Get<engine::AudioSource>("Figure");
        // A minute is long enough that this clip cannot end by itself while a test checks that
        // other lines do not interrupt it.
        engine::AudioClips::SetLength("audio/long_line.wav", 60);
        w.Frames(1);
    }

    TestWorld w;
    PlayerAudio* barks = nullptr;
    engine::AudioSource* source = nullptr;
};

TEST_F(PlayerAudioTest, ChanceZeroNeverPlaysAndChanceHundredAlwaysDoes) {
    // Each call of a chance-0 line draws once. The same draws are made first, to be sure they
    // hold a 0: the edge that a "greater than" test of the chance would let play.
    constexpr int kCalls = 300;
    constexpr std::uint64_t kSeed = 3;
    engine::Random::Seed(kSeed);
    int zeros = 0;
    for (int i = 0; i < kCalls; ++i) zeros += engine::Random::Range(0, 100) == 0 ? 1 : 0;
    ASSERT_GT(zeros, 0);
    // Seeding again with the same value rewinds the generator, so the calls below meet the draws
    // just counted.
    engine::Random::Seed(kSeed);
    for (int i = 0; i < kCalls; ++i) barks->PlayDialogue(AudioDialogueType::itemDelivered);
    EXPECT_EQ(w.Count("Played"), 0);
    for (int i = 0; i < 50; ++i) barks->PlayDialogue(AudioDialogueType::itemRecieved);
    // No frame passes between the 50 calls, so a line just played does not block the next one.
    EXPECT_EQ(w.Count("Played"), 50);
}

TEST_F(PlayerAudioTest, NoClipPlaysTwiceInARowWhileAnotherIsOnOffer) {
    std::string last;
    for (int i = 0; i < 30; ++i) {
        barks->PlayDialogue(AudioDialogueType::itemRecieved);
        EXPECT_NE(barks->lastClip, last);
        last = barks->lastClip;
    }
    // With two clips and no repeats the picks must alternate, so 30 calls split into exactly 15
    // and 15 whatever is drawn.
    EXPECT_EQ(w.Count("Played a"), 15);
    EXPECT_EQ(w.Count("Played b"), 15);
}

TEST_F(PlayerAudioTest, ALoneClipThatPlayedLastPlaysAgain) {
    for (int i = 0; i < 3; ++i) barks->PlayDialogue(AudioDialogueType::placeAdded);
    EXPECT_EQ(w.Count("Played only"), 3);
}

TEST_F(PlayerAudioTest, ANonForcedLineNeverInterruptsAndAForcedOneDoes) {
    source->Play();
    for (int i = 0; i < 10; ++i) barks->PlayDialogue(AudioDialogueType::itemRecieved);
    EXPECT_EQ(w.Count("Played"), 0);
    EXPECT_TRUE(source->isPlaying());
    // A refused line must leave lastClip alone, or the next pick would avoid a clip that was never
    // heard.
    EXPECT_EQ(barks->lastClip, "");

    barks->PlayDialogue(AudioDialogueType::placeRemoved);
    EXPECT_EQ(w.Count("Played forced"), 1);
    EXPECT_EQ(barks->lastClip, "audio/forced.wav");
    EXPECT_EQ(source->time(), 0) << "the line that was playing was stopped";
}

TEST_F(PlayerAudioTest, AMomentWithoutAnEntryIsIgnored) {
    // The fixture's list has no entry for this moment; that is ordinary data, so no error may be
    // logged either.
    barks->PlayDialogue(AudioDialogueType::itemStartInspecting);
    EXPECT_EQ(w.Count("Played"), 0);
    EXPECT_EQ(w.ErrorLines(), 0);
}

}  // namespace
