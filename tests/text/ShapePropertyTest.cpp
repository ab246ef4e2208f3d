#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "IcuReference.h"
#include "text/PersianChar.h"
#include "text/Utf8.h"

namespace {

// Counts each lam directly followed by one of the four alefs that form a ligature with it. Pairs
// cannot overlap, since an alef is never the lam of a next pair: lam, lam, alef counts as one.
std::size_t LamAlefPairs(const std::u16string& s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        const char16_t a = s[i + 1];
        if (s[i] == 0x0644 && (a == 0x0622 || a == 0x0623 || a == 0x0625 || a == 0x0627)) ++n;
    }
    return n;
}

// The length counts steps, not code units: a lam with its alef adds two units, and so does the
// emoji, as a surrogate pair. No step adds a line break, so the result is a single paragraph.
std::u16string RandomLine(std::mt19937& rng) {
    static const std::u16string kAlefs = u"\u0622\u0623\u0625\u0627";
    std::uniform_int_distribution<int> length(0, 40), pick(0, 99);
    std::uniform_int_distribution<int> table(0x0621, 0x06D3), ascii(0x20, 0x7E), alef(0, 3);
    std::u16string s;
    const int n = length(rng);
    for (int i = 0; i < n; ++i) {
        const int p = pick(rng);
        if (p < 55) {
            s += static_cast<char16_t>(table(rng));
        } else if (p < 65) {
            s += u'\u0644';  // lam, often before an alef: the ligature case
            if (p < 62) s += kAlefs[static_cast<std::size_t>(alef(rng))];
        } else if (p < 88) {
            s += static_cast<char16_t>(ascii(rng));
        } else if (p < 94) {
            s += u'\u200C';
        } else {
            s += u"\U0001F600";
        }
    }
    return s;
}

TEST(PersianShapeProperty, RandomLines) {
    std::mt19937 rng(20240321);
    const PersianChar shaper;
    for (int round = 0; round < 100000; ++round) {
        const std::u16string in = RandomLine(rng);
        const std::u16string shaped = shaper.reshape(in);
        // A ligature replaces two units with one and nothing else changes the length: lam, alef,
        // beh is three units with one pair, so two remain.
        ASSERT_EQ(shaped.size(), in.size() - LamAlefPairs(in)) << round;
        // The order alone, whatever ICU's own shaping would give: ICU's reordering of our
        // logical result.
        const std::u16string visual = shaper.ShapePersianText(in);
        UErrorCode err = U_ZERO_ERROR;
        ASSERT_EQ(visual, icuref::Reorder(shaped, err)) << round;
        ASSERT_TRUE(U_SUCCESS(err)) << u_errorName(err);
        ASSERT_EQ(shaper.ShapePersianText(text::Utf16ToUtf8(in)), text::Utf16ToUtf8(visual))
            << round;
    }
}

// Every line of up to four pieces from those that meet where words end: letters that join both
// ways, one way, neither way (hamza), lam and alef, a vowel mark and a tanween, the space, the
// half-space, a combining mark from outside the table, a bracket, a Latin letter, digits and a
// full stop. Both paths against our logical shaping reordered by ICU.
TEST(PersianShapeProperty, EveryShortLineOfWordEdges) {
    static const std::u16string kPieces =
        u"\u0628\u062F\u0621\u0644\u0627\u064E\u064B \u200C\u0301(a1\u06F1.";
    const PersianChar shaper;
    std::vector<std::u16string> lines{u""};
    for (std::size_t from = 0, length = 1; length <= 4; ++length) {
        const std::size_t to = lines.size();
        for (std::size_t k = from; k < to; ++k) {
            for (char16_t piece : kPieces) lines.push_back(lines[k] + piece);
        }
        from = to;
    }
    for (const std::u16string& in : lines) {
        const std::u16string visual = shaper.ShapePersianText(in);
        UErrorCode err = U_ZERO_ERROR;
        ASSERT_EQ(visual, icuref::Reorder(shaper.reshape(in), err)) << text::Utf16ToUtf8(in);
        ASSERT_TRUE(U_SUCCESS(err)) << u_errorName(err);
        ASSERT_EQ(shaper.ShapePersianText(text::Utf16ToUtf8(in)), text::Utf16ToUtf8(visual))
            << text::Utf16ToUtf8(in);
    }
}

// Random bytes, mostly pieces of valid Persian UTF-8 with damage mixed in.
std::string RandomBytes(std::mt19937& rng) {
    // The first seven pieces are whole characters. The rest are a lead byte alone, a continuation
    // byte alone, two cut-off sequences, a byte that UTF-8 never uses, an overlong form and an
    // encoded surrogate.
    static const char* const kPieces[] = {
        "\xD8\xA8", "\xD9\x84", "\xD8\xA7", " ",        "1",    "\xE2\x80\x8C", "\xF0\x9F\x98\x80",
        "\xD8",     "\x80",     "\xE2\x80", "\xF0\x9F", "\xFF", "\xC0\xAF",     "\xED\xA0\x80"};
    std::uniform_int_distribution<int> length(0, 30), piece(0, std::size(kPieces) - 1),
        byte(0, 255), pick(0, 9);
    std::string s;
    const int n = length(rng);
    for (int i = 0; i < n; ++i) {
        if (pick(rng) == 0) {
            s += static_cast<char>(byte(rng));
        } else {
            s += kPieces[piece(rng)];
        }
    }
    return s;
}

TEST(PersianShapeProperty, DamagedUtf8) {
    std::mt19937 rng(7);
    const PersianChar shaper;
    for (int round = 0; round < 20000; ++round) {
        const std::string in = RandomBytes(rng);
        // The fast decoder agrees with the careful one, sequence by sequence.
        std::u16string careful;
        const auto* p = reinterpret_cast<const unsigned char*>(in.data());
        const auto* const end = p + in.size();
        while (p < end) {
            const text::Decoded d = text::DecodeSequence(p, end);
            // Every call has to move forward, even on a bad byte, or this loop would never end.
            ASSERT_GT(d.next, p);
            p = d.next;
            if (d.cp >= 0x10000) {
                // Splits a code point above U+FFFF into a surrogate pair. For U+1F600 the offset
                // is 0xF600, which gives 0xD83D and 0xDE00.
                careful += static_cast<char16_t>(0xD800 + ((d.cp - 0x10000) >> 10));
                careful += static_cast<char16_t>(0xDC00 + ((d.cp - 0x10000) & 0x3FF));
            } else {
                careful += static_cast<char16_t>(d.cp);
            }
        }
        const std::u16string units = text::Utf8ToUtf16(in);
        ASSERT_EQ(units, careful) << round;
        // Shaping the damaged bytes directly must equal decoding them first, shaping the units and
        // encoding the result.
        ASSERT_EQ(shaper.ShapePersianText(in), text::Utf16ToUtf8(shaper.ShapePersianText(units)))
            << round;
    }
}

}  // namespace
