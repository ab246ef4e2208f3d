// Cutscene clips over the scene: the video page, the picture and sound of a real clip, the
// end after the clip's length, skipping by a tap and the skip button, and clips that fail.

#include "addons/VideoPlayerSystem.h"

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/ui/Image.h"
#include "platform/video/MemoryMedia.h"

namespace {

constexpr const char* kClip = "video/E03_Water.ogv";  // four seconds

// `ends` counts the calls of the end callback. The tests compare it with exact numbers, since a
// clip must report its end once, however it ends.
class VideoPlayerSystemTest : public ::testing::Test {
protected:
    // Loads the page from its prefab and runs a frame before asking for the instance. The ASSERT
    // stops a test here when there is no player, as the tests use the pointer unchecked.
    void SetUp() override {
        ASSERT_TRUE(w.LoadJson(
            {{"objects", {{{"prefab", "prefabs/VideoPlayer.json"}, {"name", "Video"}}}}}));
        w.Frames(1);
        video = VideoPlayerSystem::Instance();
        ASSERT_NE(video, nullptr);
    }
    void Play(bool skipable) {
        video->PlayVideo(kClip, skipable, [this] { ++ends; });
    }
    bool Shown(const std::string& path) { return w.Find("Video/" + path)->activeInHierarchy(); }
    // Gives 0 while there is no picture. A growing value means new frames were decoded into the
    // same named picture.
    std::uint64_t PictureVersion() {
        const auto* p = engine::MemoryMedia::FindPicture("memory:video");
        return p ? p->version : 0;
    }

    TestWorld w;
    VideoPlayerSystem* video = nullptr;
    int ends = 0;
};

// The page opens at once, but the picture appears only a frame later, when the clip has been
// prepared. The sound must stop together with the page.
TEST_F(VideoPlayerSystemTest, PlaysTheClipOverThePageAndEndsOnceAfterItsLength) {
    EXPECT_FALSE(Shown("Page"));
    Play(false);
    EXPECT_TRUE(Shown("Page"));
    EXPECT_FALSE(Shown("Page/Picture"));
    w.Frames(1);
    EXPECT_EQ(w.Count("MyPlayer_prepareCompleted video/E03_Water.ogv"), 1);
    EXPECT_TRUE(Shown("Page/Picture"));
    EXPECT_EQ(w.Get<engine::Image>("Video/Page/Picture")->sprite, "memory:video");
    const auto* picture = engine::MemoryMedia::FindPicture("memory:video");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 480);
    EXPECT_EQ(picture->height, 272);
    // The sound plays through the page's own source.
    auto* sound = w.Get<engine::AudioSource>("Video");
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(sound->clip, "memory:sound/video/E03_Water.ogv");

    const std::uint64_t first = PictureVersion();
    w.Seconds(1);
    EXPECT_GT(PictureVersion(), first);  // the pictures move on
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(video->IsActive());
    // 1 + 3.2 = 4.2 s in total, just past the four-second clip.
    w.Seconds(3.2f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(video->IsActive());
    EXPECT_FALSE(Shown("Page"));
    EXPECT_FALSE(sound->isPlaying());
    // Ending a clip that is already over must not call the callback again, nor may a leftover
    // timer in the five seconds that follow.
    video->End();
    w.Seconds(5);
    EXPECT_EQ(ends, 1);
}

// Skipping takes two taps: the first, on the page, only reveals the button, so a stray touch does
// not end the clip.
TEST_F(VideoPlayerSystemTest, ATapOnASkippableClipShowsTheSkipButtonWhichEndsItOnce) {
    Play(true);
    w.Frames(2);
    EXPECT_FALSE(Shown("Page/Skip"));
    ASSERT_TRUE(w.Tap("Video/Page"));
    w.Frames(1);
    EXPECT_EQ(w.Count("OnClickSkipScreen"), 1);
    EXPECT_TRUE(Shown("Page/Skip"));
    EXPECT_EQ(ends, 0);
    ASSERT_TRUE(w.Tap("Video/Page/Skip"));
    w.Frames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(Shown("Page"));
    w.Seconds(5);  // the end timer has gone with the clip
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerSystemTest, AClipThatMayNotBeSkippedIgnoresTaps) {
    Play(false);
    w.Frames(2);
    ASSERT_TRUE(w.Tap("Video/Page"));
    w.Frames(1);
    EXPECT_FALSE(Shown("Page/Skip"));
    EXPECT_EQ(w.Count("OnClickSkipScreen"), 0);
    EXPECT_EQ(ends, 0);
}

// The replaced clip's callback is dropped, not called early, and its end must not close the newer
// clip.
TEST_F(VideoPlayerSystemTest, AClipStartedOverAnotherReplacesItAndOnlyItsEndIsCalled) {
    int firstEnds = 0;
    video->PlayVideo(kClip, true, [&] { ++firstEnds; });
    w.Seconds(2);
    video->PlayVideo("video/E03_End.ogv", true, [this] { ++ends; });
    // 2 + 2.5 = 4.5 s after the first clip began, but only 2.5 s into the second, which must still
    // be playing.
    w.Seconds(2.5f);  // past the first clip's end
    EXPECT_EQ(firstEnds, 0);
    EXPECT_EQ(ends, 0);
    w.Seconds(2);
    EXPECT_EQ(firstEnds, 0);
    EXPECT_EQ(ends, 1);
}

// A failed clip still calls its end callback, because whatever waits for the clip would otherwise
// never continue.
TEST_F(VideoPlayerSystemTest, AClipThatCannotBePlayedIsOneLogLineAndTheStoryGoesOn) {
    for (const char* clip : {"video/None.ogv", "../outside.ogv", "data/Story/E01.json"}) {
        SCOPED_TRACE(clip);
        engine::Log::ClearCaptured();
        // The fixture's counter is shared by all passes of the loop, so it starts again for each
        // clip.
        ends = 0;
        video->PlayVideo(clip, true, [this] { ++ends; });
        w.Frames(2);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(w.ErrorLines(), 1);
        EXPECT_EQ(w.Count(std::string("VideoPlayerSystem: cannot play ") + clip), 1);
        EXPECT_FALSE(Shown("Page"));
        EXPECT_FALSE(video->IsActive());
    }
}

// Uses no fixture, since SetUp would load the page. The static Play has to answer by itself when
// there is no instance, and does so before returning.
TEST(VideoPlayerSystemAbsent, AClipWithoutTheVideoPageIsSkippedAtOnce) {
    TestWorld w;
    int ends = 0;
    VideoPlayerSystem::Play(kClip, true, [&] { ++ends; });
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(w.Logged("VideoPlayerSystem: no video page; skipping video/E03_Water.ogv"));
}

}  // namespace
