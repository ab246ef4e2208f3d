/*
 * Checks the Theora clip decoder against a small known clip, first whole and then damaged. A clip
 * is opened from a file or from bytes, which gives either a clip or an error text; after that
 * Advance moves it to a time in seconds, and the current picture is read from rgba. Sound is there
 * in full from the opening, before any Advance. The damage tests accept a refusal as well as a
 * shortened clip.
 */
#include "platform/video/TheoraClip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using engine::TheoraClip;

// Six frames in one second, each one colour (tools/make-clips --test-clip), over a tone.
const std::filesystem::path kClip =
    std::filesystem::path(KOOCHEH_FIXTURES_DIR) / "video/colours.ogv";

// Gives an empty vector if the file can't be opened, so the size is checked before the refusal
// test slices it.
std::vector<std::uint8_t> ClipBytes() {
    std::ifstream in(kClip, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Rgb {
    int r, g, b;
};

// Pictures are rows of four bytes a pixel from the top of the buffer, with no padding. For 64x32
// the offset is (16 * 64 + 32) * 4 = 4224.
Rgb Centre(const TheoraClip& clip) {
    const std::size_t at = (static_cast<std::size_t>(clip.height() / 2) * clip.width() +
                            static_cast<std::size_t>(clip.width() / 2)) *
                           4;
    const auto& p = clip.rgba();
    return {p[at], p[at + 1], p[at + 2]};
}

TEST(TheoraClipTest, DecodesEachPictureWhenItsTimeComesAndTheSoundWhole) {
    std::string error;
    auto clip = TheoraClip::OpenFile(kClip, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->width(), 64);
    EXPECT_EQ(clip->height(), 32);
    EXPECT_DOUBLE_EQ(clip->framesPerSecond(), 6);
    EXPECT_EQ(clip->frameCount(), 6);
    EXPECT_NEAR(clip->length(), 1.0, 0.05);
    // No picture is current until the first Advance, yet the buffer already has its full size.
    EXPECT_EQ(clip->frameIndex(), -1);
    ASSERT_EQ(clip->rgba().size(), 64u * 32u * 4u);

    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->channels(), 2);
    // The samples of both channels are counted together, hence the division by 2 before the rate.
    EXPECT_NEAR(static_cast<double>(clip->samples().size()) / 2 / 22050, 1.0, 0.05);
    EXPECT_TRUE(clip->soundProblem().empty());
    const std::vector<std::uint8_t> wav = clip->SoundAsWav();
    // A 44-byte header, then two bytes for each sample.
    ASSERT_EQ(wav.size(), 44 + clip->samples().size() * 2);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);

    struct Step {
        double seconds;
        int frame;
        Rgb colour;
    };
    // Frame n starts at n / 6 seconds: 0.17 * 6 = 1.02 gives frame 1, 0.7 * 6 = 4.2 gives frame 4.
    // One clip runs through all rows, so their order matters, and the step from 0.17 to 0.5 passes
    // over frame 2 in a single call.
    const Step steps[] = {
        {0.0, 0, {255, 0, 0}},     {0.1, 0, {255, 0, 0}}, {0.17, 1, {0, 255, 0}},
        {0.5, 3, {255, 255, 255}}, {0.7, 4, {0, 0, 0}},   {0.9, 5, {255, 255, 0}},
        {0.2, 5, {255, 255, 0}},   // never back
        {30.0, 5, {255, 255, 0}},  // past the end: the last picture stays
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.seconds);
        clip->Advance(s.seconds);
        EXPECT_EQ(clip->frameIndex(), s.frame);
        const Rgb got = Centre(*clip);
        // Theora is lossy, so colours are compared with some room; alpha must be exact.
        EXPECT_NEAR(got.r, s.colour.r, 12);
        EXPECT_NEAR(got.g, s.colour.g, 12);
        EXPECT_NEAR(got.b, s.colour.b, 12);
        EXPECT_EQ(clip->rgba()[3], 255);
    }
    EXPECT_FALSE(clip->Advance(31.0));
}

TEST(TheoraClipTest, RefusesWhatIsNotAClipWithAReason) {
    const std::vector<std::uint8_t> whole = ClipBytes();
    ASSERT_GT(whole.size(), 1000u);
    const std::string text = "not a clip at all";
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"nothing", {}},
        {"text", {text.begin(), text.end()}},
        {"cut inside the headers", {whole.begin(), whole.begin() + 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(TheoraClip::Open(c.bytes, error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(TheoraClip::OpenFile(kClip.parent_path() / "none.ogv", error));
    EXPECT_EQ(error, "no such file");
}

// Damage anywhere past the first page: the clip either is refused or plays to its end without
// reading outside what it holds (AddressSanitizer watches).
TEST(TheoraClipTest, DamagedDataEndsTheClipEarlyInsteadOfFailingIt) {
    const std::vector<std::uint8_t> whole = ClipBytes();
    for (std::size_t cut : {whole.size() / 3, whole.size() / 2, whole.size() - 7}) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        std::string error;
        auto clip =
            TheoraClip::Open({whole.begin(), whole.begin() + static_cast<long>(cut)}, error);
        if (!clip) continue;
        // Five seconds is well past the clip's one second, so this plays whatever is left; 5 is
        // the index of the last of six frames.
        clip->Advance(5);
        EXPECT_LE(clip->frameIndex(), 5);
    }
    for (std::size_t step : {97u, 211u, 503u}) {
        SCOPED_TRACE("bytes scrambled every " + std::to_string(step));
        std::vector<std::uint8_t> bytes = whole;
        // XOR with a nonzero value changes every byte it hits and keeps the length. A smaller step
        // means denser damage.
        for (std::size_t i = 200; i < bytes.size(); i += step) bytes[i] ^= 0x5A;
        std::string error;
        auto clip = TheoraClip::Open(bytes, error);
        if (!clip) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        // Twenty calls a second against six frames, running on for about a second past the normal
        // end.
        for (double t = 0; t < 2; t += 0.05) clip->Advance(t);
        EXPECT_EQ(clip->rgba().size(),
                  static_cast<std::size_t>(clip->width()) * clip->height() * 4);
    }
}

}  // namespace
