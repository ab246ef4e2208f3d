#pragma once

#include <cstddef>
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
