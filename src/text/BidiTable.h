#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Bidirectional properties of every code point, generated from the Unicode data files by
// tools/gen-bidi-table into BidiTable.cpp (checked in; the build does not read the data files).
namespace text::bidi {

// Bidi_Class values, in the order the generator writes them.
enum Class : std::uint8_t {
    L,
    R,
    AL,
    EN,
    ES,
    ET,
    AN,
    CS,
    NSM,
    BN,
    B,
    S,
    WS,
    ON,
    LRE,
    LRO,
    RLE,
    RLO,
    PDF,
    LRI,
    RLI,
    FSI,
    PDI,
};

// One byte per code point: the class in the low five bits, then these flags.
inline constexpr std::uint8_t kClassMask = 0x1F;
inline constexpr std::uint8_t kMirrored = 0x20;  // Bidi_Mirrored
inline constexpr std::uint8_t kOpen = 0x40;      // Bidi_Paired_Bracket_Type Open
inline constexpr std::uint8_t kClose = 0x80;     // Bidi_Paired_Bracket_Type Close

extern const std::uint8_t kBlockOf[0x110000 / 256];
extern const std::uint8_t kProps[][256];

inline std::uint8_t Props(std::uint32_t cp) {
    return cp < 0x110000 ? kProps[kBlockOf[cp >> 8]][cp & 0xFF] : std::uint8_t{L};
}

struct MirrorPair {
    std::uint16_t from, to;
};
// Bidi_Mirroring_Glyph, sorted by `from`. Every glyph is in the BMP and takes as many code
// units as its character, in UTF-8 and in UTF-16 (the generator checks both). For brackets it
// is also the Bidi_Paired_Bracket.
extern const MirrorPair kMirrors[];
extern const std::size_t kMirrorCount;

// The mirrored glyph of `cp`, or `cp` when it has none.
inline std::uint32_t Mirror(std::uint32_t cp) {
    const MirrorPair* const end = kMirrors + kMirrorCount;
    const MirrorPair* m = std::lower_bound(
        kMirrors, end, cp, [](const MirrorPair& p, std::uint32_t c) { return p.from < c; });
    return m != end && m->from == cp ? m->to : cp;
}

}  // namespace text::bidi
