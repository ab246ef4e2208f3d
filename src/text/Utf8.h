#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace text {

inline constexpr char16_t kReplacementChar = 0xFFFD;

// Upper bounds of the converted lengths, for callers that size a buffer once.
inline constexpr std::size_t MaxUtf16Length(std::size_t utf8Bytes) {
    return utf8Bytes;
}
inline constexpr std::size_t MaxUtf8Length(std::size_t utf16Units) {
    return 3 * utf16Units;
}

// One decoded sequence: its code point (U+FFFD for a bad sequence) and where the next
// sequence starts. Returned by value so that callers keep both in registers.
struct Decoded {
    const unsigned char* next;
    std::uint32_t cp;
};

// The careful decoder of one sequence at p (p < end).
Decoded DecodeSequence(const unsigned char* p, const unsigned char* end);

// One code point at p (p < end), with fast paths for the sequences Persian text is made of.
inline Decoded DecodeCodePoint(const unsigned char* p, const unsigned char* end) {
    const unsigned b0 = p[0];
    if (b0 < 0x80) return {p + 1, b0};
    if (end - p >= 2) {
        // A well-formed two-byte sequence: lead C2..DF, then a continuation byte.
        const unsigned b1 = p[1];
        if ((b0 - 0xC2u < 0x1Eu) & ((b1 ^ 0x80u) < 0x40u))
            return {p + 2, ((b0 & 0x1F) << 6) | (b1 & 0x3F)};
    }
    return DecodeSequence(p, end);
}

// Decodes `in` into `out`, which must hold MaxUtf16Length(in.size()) units; returns the
// number written. Each maximal ill-formed subsequence (a stray continuation byte, a
// truncated sequence, an overlong form, an encoded surrogate, anything above U+10FFFF)
// becomes one U+FFFD and decoding resumes at the next byte, so the rest of the line survives.
std::size_t DecodeUtf8(std::string_view in, char16_t* out);

// Encodes `in` into `out`, which must hold MaxUtf8Length(in.size()) bytes; returns the
// number written. A lone surrogate is written as U+FFFD.
std::size_t EncodeUtf8(std::u16string_view in, char* out);

std::u16string Utf8ToUtf16(std::string_view in);
std::string Utf16ToUtf8(std::u16string_view in);

inline bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
inline bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace text
