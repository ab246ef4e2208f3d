/*
 * Works out a sound file's length, rate and channel count from its container headers, without
 * decoding any samples. ReadHeader loads the start of the file, picks a parser by the first four
 * bytes, and for Ogg passes the end of the file too. WavHeader walks the chunks forwards, while
 * OggHeader takes the format from the first page and the length from a late one. FromWav, FromOgg
 * and Read keep just the seconds of those results, and Refusal checks a filled header against the
 * clip limits.
 */
#include "platform/audio/ClipLength.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {
namespace {

// Assembled byte by byte, so neither the host's byte order nor the pointer's alignment matters;
// four readable bytes are the caller's duty.
std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t U16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

std::uint64_t U64(const std::uint8_t* p) {
    return std::uint64_t(U32(p)) | std::uint64_t(U32(p + 4)) << 32;
}

bool Is(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

// Whole head of the file (and its tail) are enough for both formats; pages and chunks that
// matter sit at the two ends.
constexpr std::size_t kEnd = 64 * 1024;

}  // namespace

std::optional<ClipHeader> ClipLength::WavHeader(std::span<const std::uint8_t> b,
                                                std::size_t fileSize) {
    if (b.size() < 12 || !Is(b.data(), "RIFF") || !Is(b.data() + 8, "WAVE")) return std::nullopt;
    ClipHeader header;
    std::uint32_t byteRate = 0;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint8_t* chunk = b.data() + at;
        const std::uint32_t size = U32(chunk + 4);
        const std::size_t body = at + 8;
        if (Is(chunk, "fmt ")) {
            // The fields used lie in the first 16 bytes of the body; a longer chunk is accepted
            // and its extra bytes skipped.
            if (size < 16 || body + 16 > b.size()) return std::nullopt;
            header.channels = U16(b.data() + body + 2);
            header.rate =
                static_cast<int>(std::min<std::uint32_t>(U32(b.data() + body + 4), INT32_MAX));
            byteRate = U32(b.data() + body + 8);
            if (header.channels == 0) return std::nullopt;
        } else if (Is(chunk, "data")) {
            // The length is bytes divided by byte rate, so a format chunk with a nonzero rate has
            // to come before the data.
            if (byteRate == 0) return std::nullopt;
            // A truncated file plays what it holds.
            const std::size_t held =
                fileSize > body ? std::min<std::size_t>(size, fileSize - body) : 0;
            // With the body at 44, a declared size of 176400 and a file of 88244 bytes, 88200 are
            // held: at 176400 bytes a second that gives 0.5 s, marked incomplete.
            header.complete = held == size;
            header.seconds = static_cast<float>(static_cast<double>(held) / byteRate);
            return header;
        }
        // A 5-byte body at 20 puts the next chunk at 26, not 25.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

std::optional<ClipHeader> ClipLength::OggHeader(std::span<const std::uint8_t> head,
                                                std::span<const std::uint8_t> tail) {
    // The first page carries the codec's identification header.
    if (head.size() < 27 || !Is(head.data(), "OggS")) return std::nullopt;
    const std::size_t segments = head[26];
    // The segment table follows the 27 fixed bytes, one byte per segment: with one segment the
    // packet starts at 28.
    const std::size_t packet = 27 + segments;
    if (head.size() < packet + 19) return std::nullopt;
    const std::uint8_t* id = head.data() + packet;
    ClipHeader header;
    double rate = 0;
    std::uint64_t preSkip = 0;
    if (id[0] == 1 && std::memcmp(id + 1, "vorbis", 6) == 0) {
        if (head.size() < packet + 16) return std::nullopt;
        header.channels = id[11];
        rate = U32(id + 12);
    } else if (std::memcmp(id, "OpusHead", 8) == 0) {
        header.channels = id[9];
        rate = 48000;  // Opus granules always count 48 kHz samples
        preSkip = U16(id + 10);
    } else {
        return std::nullopt;
    }
    if (rate <= 0) return std::nullopt;
    // Only the reported rate is clamped; the length below is divided by the unclamped one.
    header.rate = static_cast<int>(std::min(rate, double(INT32_MAX)));
    // The last page with a granule position; -1 marks a page on which no packet ends. A whole
    // stream ends on a page marked last whose body the file holds to its end.
    if (tail.size() < 27) return std::nullopt;
    bool lastPage = true;
    // Searches backwards from the last offset where a 27-byte page header still fits; the test
    // before the decrement lets the unsigned index reach 0 without wrapping.
    for (std::size_t i = tail.size() - 27 + 1; i-- > 0;) {
        const std::uint8_t* page = tail.data() + i;
        if (!Is(page, "OggS") || page[4] != 0) continue;
        // Completeness is judged on the page nearest the end only, even if the granule then comes
        // from an earlier one.
        if (lastPage) {
            lastPage = false;
            // The body's length is the sum of the table's bytes: a page at 1000 with segments of
            // 255 and 10 has its body at 1029 and ends at 1294.
            const std::size_t table = i + 27 + page[26];
            std::size_t end = table;
            for (std::size_t s = i + 27; s < table && s < tail.size(); ++s) end += tail[s];
            header.complete = (page[5] & 0x04) != 0 && table <= tail.size() && end == tail.size();
        }
        const std::uint64_t granule = U64(page + 6);
        if (granule == ~std::uint64_t{0}) continue;
        // The subtraction is unsigned and would wrap to a huge length. For Opus, granule 48312
        // with a pre-skip of 312 gives 1 s.
        header.seconds = granule < preSkip
                             ? 0.0f
                             : static_cast<float>(static_cast<double>(granule - preSkip) / rate);
        return header;
    }
    return std::nullopt;
}

std::optional<float> ClipLength::FromWav(std::span<const std::uint8_t> head, std::size_t fileSize) {
    const std::optional<ClipHeader> header = WavHeader(head, fileSize);
    return header ? std::optional<float>(header->seconds) : std::nullopt;
}

std::optional<float> ClipLength::FromOgg(std::span<const std::uint8_t> head,
                                         std::span<const std::uint8_t> tail) {
    const std::optional<ClipHeader> header = OggHeader(head, tail);
    return header ? std::optional<float>(header->seconds) : std::nullopt;
}

// Reports the first limit broken, in the order channels, rate, length; the limits themselves are
// allowed, and an incomplete clip is not refused for that.
std::optional<std::string> ClipHeader::Refusal() const {
    if (channels < 1 || channels > kMaxChannels)
        return std::to_string(channels) + " channels, more than the " +
               std::to_string(kMaxChannels) + " a clip may have";
    if (rate < kMinRate || rate > kMaxRate)
        return "a rate of " + std::to_string(rate) + " Hz, outside " + std::to_string(kMinRate) +
               "-" + std::to_string(kMaxRate) + " Hz";
    if (seconds > kMaxSeconds)
        return std::to_string(static_cast<long long>(seconds)) + " s long, more than the " +
               std::to_string(static_cast<int>(kMaxSeconds)) + " s a clip may last";
    return std::nullopt;
}

std::optional<ClipHeader> ClipLength::ReadHeader(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // Covers an empty file and a failed tellg, which returns -1.
    if (size <= 0) return std::nullopt;
    const std::size_t total = static_cast<std::size_t>(size);
    auto read = [&](std::size_t from, std::size_t count) {
        std::vector<std::uint8_t> bytes(count);
        in.seekg(static_cast<std::streamoff>(from));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        // A short read sets the stream's fail state, which would make the next read fail as well.
        in.clear();
        return bytes;
    };
    const std::vector<std::uint8_t> head = read(0, std::min(total, kEnd));
    if (head.size() >= 4 && Is(head.data(), "RIFF")) {
        // The data chunk's size is in its header; the samples need not be read.
        return WavHeader(head, total);
    }
    if (head.size() >= 4 && Is(head.data(), "OggS")) {
        if (total <= kEnd) return OggHeader(head, head);
        // An Ogg page is at most 27 + 255 + 255 * 255 = 65307 bytes, so a whole last page fits in
        // these 65536. The block must stop at the file's end, since OggHeader compares the page's
        // end with it.
        const std::vector<std::uint8_t> tail = read(total - kEnd, kEnd);
        return OggHeader(head, tail);
    }
    return std::nullopt;
}

std::optional<float> ClipLength::Read(const std::filesystem::path& file) {
    const std::optional<ClipHeader> header = ReadHeader(file);
    return header ? std::optional<float>(header->seconds) : std::nullopt;
}

}  // namespace engine
