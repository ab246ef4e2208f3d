#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "text/PersianChar.h"
#include "text/Utf8.h"

namespace {

// Visual order written independently of the routine: cut the shaped text into tokens (maximal
// number runs, surrogate pairs, single units) and lay the tokens out last to first.
std::u16string ReverseKeepingNumberRuns(const std::u16string& s) {
    std::vector<std::pair<std::size_t, std::size_t>> tokens;  // start, length
    for (std::size_t i = 0; i < s.size();) {
        std::size_t end = i + 1;
        if (PersianChar::isNumber(s[i])) {
            while (end < s.size() && PersianChar::isNumber(s[end])) ++end;
        } else if (text::IsHighSurrogate(s[i]) && end < s.size() && text::IsLowSurrogate(s[end])) {
            ++end;
        }
        tokens.emplace_back(i, end - i);
        i = end;
    }
    std::u16string out;
    for (auto t = tokens.rbegin(); t != tokens.rend(); ++t) out.append(s, t->first, t->second);
    return out;
}

std::size_t LamAlefPairs(const std::u16string& s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        const char16_t a = s[i + 1];
        if (s[i] == 0x0644 && (a == 0x0622 || a == 0x0623 || a == 0x0625 || a == 0x0627)) ++n;
    }
    return n;
}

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
        ASSERT_EQ(shaped.size(), in.size() - LamAlefPairs(in)) << round;
        const std::u16string visual = shaper.ShapePersianText(in);
        ASSERT_EQ(visual, ReverseKeepingNumberRuns(shaped)) << round;
        ASSERT_EQ(shaper.ShapePersianText(text::Utf16ToUtf8(in)), text::Utf16ToUtf8(visual))
            << round;
    }
}

}  // namespace
