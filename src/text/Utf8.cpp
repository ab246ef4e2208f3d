/*
 * Converts between UTF-8 and UTF-16 in caller-sized buffers, with two string wrappers that
 * allocate the upper bound and then shrink to the length written. Decoding takes ASCII and
 * two-byte sequences in its own loop and leaves longer or malformed ones to `DecodeSequence`,
 * which reports where to resume. Neither direction fails: bad input turns into U+FFFD.
 */
#include "text/Utf8.h"

#include <cstdint>

namespace text {

Decoded DecodeSequence(const unsigned char* p, const unsigned char* end) {
    const unsigned b0 = *p;
    if (b0 < 0x80) return {p + 1, b0};
    int extra;
    unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    std::uint32_t c;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        c = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;  // overlong
        if (b0 == 0xED) hi = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        c = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;  // overlong
        if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        // Stray continuation bytes, C0, C1 and F5 to FF cannot start a sequence, so exactly one
        // byte is consumed.
        return {p + 1, kReplacementChar};
    }
    const unsigned char* q = p + 1;
    for (int k = 0; k < extra; ++k, ++q) {
        const unsigned min = k == 0 ? lo : 0x80u;
        const unsigned max = k == 0 ? hi : 0xBFu;
        // The bounds test comes first so that a truncated sequence is never read past its end. For
        // E0 80, the 80 is below A0, so E0 yields one U+FFFD and 80 is then decoded as a stray
        // byte.
        if (q >= end || *q < min || *q > max) {
            // q is the first byte that did not fit: it starts the next sequence.
            return {q, kReplacementChar};
        }
        c = (c << 6) | (*q & 0x3Fu);
    }
    return {q, c};
}

std::size_t DecodeUtf8(std::string_view in, char16_t* out) {
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const auto* const end = p + in.size();
    char16_t* o = out;
    while (p < end) {
        const unsigned b0 = p[0];
        if (b0 < 0x80) {
            *o++ = static_cast<char16_t>(b0);
            ++p;
            continue;
        }
        if (end - p >= 2) {
            // A well-formed two-byte sequence (lead C2..DF, then a continuation byte), tested
            // without branches: they would mispredict between letters and the rest.
            const unsigned b1 = p[1];
            // Unsigned wraparound turns leads below C2 into large values, so one comparison checks
            // both ends of the range. D8 B3 passes and gives 0x600 | 0x33, which is U+0633.
            if ((b0 - 0xC2u < 0x1Eu) & ((b1 ^ 0x80u) < 0x40u)) {
                *o++ = static_cast<char16_t>(((b0 & 0x1F) << 6) | (b1 & 0x3F));
                p += 2;
                continue;
            }
        }
        const Decoded d = DecodeSequence(p, end);
        p = d.next;
        if (d.cp >= 0x10000) {
            // The 20 bits left after the subtraction split into two halves of ten: U+1F600 leaves
            // 0xF600 and becomes D83D DE00.
            const std::uint32_t c = d.cp - 0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (c >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            *o++ = static_cast<char16_t>(d.cp);
        }
    }
    return static_cast<std::size_t>(o - out);
}

std::size_t EncodeUtf8(std::u16string_view in, char* out) {
    const std::size_t n = in.size();
    char* o = out;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t c = in[i];
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
            continue;
        }
        if (c < 0x800) {
            *o++ = static_cast<char>(0xC0 | (c >> 6));
            *o++ = static_cast<char>(0x80 | (c & 0x3F));
            continue;
        }
        if (IsHighSurrogate(static_cast<char16_t>(c)) && i + 1 < n && IsLowSurrogate(in[i + 1])) {
            // `++i` consumes the low surrogate here, so the loop does not meet it again as a lone
            // one.
            c = 0x10000 + ((c - 0xD800) << 10) + (in[++i] - 0xDC00u);
            *o++ = static_cast<char>(0xF0 | (c >> 18));
            *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (c & 0x3F));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) c = kReplacementChar;
        *o++ = static_cast<char>(0xE0 | (c >> 12));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return static_cast<std::size_t>(o - out);
}

std::u16string Utf8ToUtf16(std::string_view in) {
    std::u16string out(MaxUtf16Length(in.size()), u'\0');
    out.resize(DecodeUtf8(in, out.data()));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view in) {
    // Three bytes per unit is enough because a surrogate pair spends two units on four bytes.
    std::string out(MaxUtf8Length(in.size()), '\0');
    out.resize(EncodeUtf8(in, out.data()));
    return out;
}

}  // namespace text
