#include "platform/audio/ClipLength.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::ClipLength;
using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Byte by byte: GCC 12 at -O3 reports a false stringop-overflow for a range insert into an
// empty vector.
void Tag(Bytes& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
}

// A WAV file: `extra` is a chunk placed before the data; `claimed` is the data size its header
// states (the real number of bytes is `held`).
Bytes Wav(int rate, int channels, int bits, std::uint32_t claimed, std::size_t held,
          std::uint32_t extra = 0) {
    Bytes b;
    Tag(b, "RIFF");
    Put32(b, 0);
    Tag(b, "WAVE");
    Tag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, static_cast<std::uint16_t>(channels));
    Put32(b, static_cast<std::uint32_t>(rate));
    Put32(b, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(b, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(b, static_cast<std::uint16_t>(bits));
    if (extra) {
        Tag(b, "LIST");
        Put32(b, extra);
        b.resize(b.size() + extra + (extra & 1), 0);  // padded to an even size
    }
    Tag(b, "data");
    Put32(b, claimed);
    b.resize(b.size() + held, 0);
    return b;
}

std::optional<float> FromWav(const Bytes& b) {
    return ClipLength::FromWav(b, b.size());
}

TEST(ClipLengthWav, DataSizeOverByteRate) {
    struct Case {
        int rate, channels, bits;
        std::uint32_t frames;
        std::uint32_t extra;
        float seconds;
    };
    const Case cases[] = {
        {22050, 1, 16, 22050, 0, 1.0f},
        {44100, 2, 16, 22050, 0, 0.5f},
        {48000, 2, 24, 12000, 0, 0.25f},
        {8000, 1, 8, 2000, 5, 0.25f},  // odd-sized chunk before the data
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " ch");
        const std::uint32_t bytes = c.frames * static_cast<std::uint32_t>(c.channels * c.bits / 8);
        const auto seconds = FromWav(Wav(c.rate, c.channels, c.bits, bytes, bytes, c.extra));
        ASSERT_TRUE(seconds);
        EXPECT_NEAR(*seconds, c.seconds, 1e-5f);
    }
}

TEST(ClipLengthWav, TruncatedFileCountsWhatItHolds) {
    const Bytes b = Wav(1000, 1, 16, 2000, 1000);  // claims one second, holds half
    EXPECT_NEAR(*FromWav(b), 0.5f, 1e-5f);
    // Only the head was read, but the file is whole: the header's size stands.
    const Bytes head(b.begin(), b.begin() + 60);
    EXPECT_NEAR(*ClipLength::FromWav(head, 44 + 2000), 1.0f, 1e-5f);
}

TEST(ClipLengthWav, NotAWaveOrNoFormat) {
    Bytes noFormat;
    Tag(noFormat, "RIFF");
    Put32(noFormat, 0);
    Tag(noFormat, "WAVE");
    Tag(noFormat, "data");
    Put32(noFormat, 4);
    Put32(noFormat, 0);
    Bytes zeroChannels = Wav(22050, 1, 16, 10, 10);
    zeroChannels[22] = 0;
    const Bytes cases[] = {{}, Bytes{'R', 'I', 'F', 'F'}, noFormat, zeroChannels};
    for (const Bytes& b : cases) EXPECT_FALSE(FromWav(b));
}

// An Ogg page holding one packet; granule -1 means no packet ends on the page.
Bytes Page(std::uint64_t granule, const Bytes& packet) {
    Bytes b;
    Tag(b, "OggS");
    b.push_back(0);  // version
    b.push_back(0);  // flags
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(granule >> (8 * i)));
    Put32(b, 1);  // stream
    Put32(b, 0);  // sequence
    Put32(b, 0);  // checksum (not checked)
    b.push_back(1);
    b.push_back(static_cast<std::uint8_t>(packet.size()));
    b.insert(b.end(), packet.begin(), packet.end());
    return b;
}

Bytes VorbisId(std::uint32_t rate) {
    Bytes p{1, 'v', 'o', 'r', 'b', 'i', 's'};
    Put32(p, 0);
    p.push_back(2);
    Put32(p, rate);
    p.resize(30, 0);
    return p;
}

TEST(ClipLengthOgg, LastGranuleOverTheRate) {
    Bytes file = Page(0, VorbisId(44100));
    const Bytes audio(40, 7);
    for (std::uint64_t g : {44100u, 88200u, 110250u}) {
        const Bytes page = Page(g, audio);
        file.insert(file.end(), page.begin(), page.end());
    }
    const Bytes open = Page(~std::uint64_t{0}, audio);  // a page where no packet ends
    file.insert(file.end(), open.begin(), open.end());
    EXPECT_NEAR(*ClipLength::FromOgg(file, file), 2.5f, 1e-5f);

    Bytes opus{'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 2};
    Put16(opus, 312);  // pre-skip
    Put32(opus, 48000);
    opus.resize(19, 0);
    Bytes opusFile = Page(0, opus);
    const Bytes last = Page(48000 + 312, audio);
    opusFile.insert(opusFile.end(), last.begin(), last.end());
    EXPECT_NEAR(*ClipLength::FromOgg(opusFile, opusFile), 1.0f, 1e-5f);

    EXPECT_FALSE(ClipLength::FromOgg(Page(0, {9, 9, 9}), Page(100, audio)));    // unknown codec
    EXPECT_FALSE(ClipLength::FromOgg(Page(0, VorbisId(44100)), Bytes(10, 0)));  // no last page
}

// A clip is bounded by its headers before it is decoded: length, rate and channels, each case
// of a small file whose decoded form would not fit in memory; a file that ends early is told.
TEST(ClipHeader, SmallFilesThatWouldDecodeHugeAreRefusedBeforeDecoding) {
    auto lastPage = [](std::uint64_t granule, bool last) {
        Bytes page = Page(granule, Bytes(40, 7));
        if (last) page[5] = 0x04;
        return page;
    };
    auto ogg = [&](std::uint32_t rate, std::uint64_t granule, bool last = true) {
        Bytes file = Page(0, VorbisId(rate));
        const Bytes end = lastPage(granule, last);
        file.insert(file.end(), end.begin(), end.end());
        return file;
    };
    Bytes cut = ogg(44100, 44100);
    cut.resize(cut.size() - 10);  // the last page's body is not all there
    struct Case {
        const char* name;
        std::optional<engine::ClipHeader> header;
        const char* refusal;  // empty: it may be decoded
        bool complete;
    };
    const Case cases[] = {
        {"two seconds of Ogg", ClipLength::OggHeader(ogg(44100, 88200), ogg(44100, 88200)), "",
         true},
        {"two hours of silence",
         ClipLength::OggHeader(ogg(44100, 7200ull * 44100), ogg(44100, 7200ull * 44100)),
         "7200 s long, more than the 600 s", true},
        {"a stream that never ends",
         ClipLength::OggHeader(ogg(44100, 44100, false), ogg(44100, 44100, false)), "", false},
        {"a cut-short download", ClipLength::OggHeader(cut, cut), "", false},
        {"8 channels at 1 Hz", ClipLength::WavHeader(Wav(1, 8, 16, 83000, 83000), 44 + 83000),
         "a rate of 1 Hz, outside 8000-192000 Hz", true},
        {"16 channels", ClipLength::WavHeader(Wav(22050, 16, 16, 3200, 3200), 44 + 3200),
         "16 channels, more than the 8", true},
        {"a WAV holding half its data",
         ClipLength::WavHeader(Wav(22050, 1, 16, 4000, 2000), 44 + 2000), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.header);
        const std::optional<std::string> refusal = c.header->Refusal();
        if (*c.refusal) {
            ASSERT_TRUE(refusal);
            EXPECT_EQ(refusal->rfind(c.refusal, 0), 0u) << *refusal;
        } else {
            EXPECT_FALSE(refusal) << *refusal;
        }
        EXPECT_EQ(c.header->complete, c.complete);
    }
}

// Every clip the game ships is whole and within the bounds.
TEST(ClipHeader, EveryShippedClipIsWholeAndWithinBounds) {
    int clips = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(KOOCHEH_CONTENT_DIR) / "audio")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".ogg" && ext != ".wav") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const auto header = ClipLength::ReadHeader(entry.path());
        ASSERT_TRUE(header);
        EXPECT_FALSE(header->Refusal()) << *header->Refusal();
        EXPECT_TRUE(header->complete);
        ++clips;
    }
    EXPECT_GT(clips, 0);
}

TEST(ClipLengthFile, ReadsTheHeadAndTailOfLargeFiles) {
    const auto dir = std::filesystem::temp_directory_path() / "koocheh_clip_length";
    std::filesystem::create_directories(dir);
    // A long Ogg file: the last page is far beyond the head that is read.
    Bytes ogg = Page(0, VorbisId(8000));
    const Bytes filler = Page(8000, Bytes(200, 1));
    while (ogg.size() < 300 * 1024) ogg.insert(ogg.end(), filler.begin(), filler.end());
    const Bytes last = Page(8000 * 61, Bytes(200, 1));
    ogg.insert(ogg.end(), last.begin(), last.end());
    const Bytes wav = Wav(16000, 1, 16, 16000 * 2 * 3, 16000 * 2 * 3);
    struct Case {
        std::string name;
        Bytes bytes;
        std::optional<float> seconds;
    };
    const Case cases[] = {{"long.ogg", ogg, 61.0f},
                          {"three.wav", wav, 3.0f},
                          {"text.wav", Bytes{'h', 'e', 'l', 'l', 'o'}, std::nullopt},
                          {"empty.ogg", {}, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / c.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()),
                   static_cast<std::streamsize>(c.bytes.size()));
        const auto seconds = ClipLength::Read(dir / c.name);
        ASSERT_EQ(seconds.has_value(), c.seconds.has_value());
        if (seconds) {
            EXPECT_NEAR(*seconds, *c.seconds, 1e-4f);
        }
    }
    EXPECT_FALSE(ClipLength::Read(dir / "missing.wav"));
    std::filesystem::remove_all(dir);
}

}  // namespace
