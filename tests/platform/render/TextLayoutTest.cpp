#include "platform/render/TextLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::Text;
using engine::TextLayout;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Every character is 10 units wide.
float Width(std::string_view s) {
    return 10.0f * static_cast<float>(TextLayout::Decode(s).size());
}

std::vector<std::string> Break(std::string_view text, float width, bool wrap = true) {
    return TextLayout::BreakLines(text, width, wrap, Width);
}

// Persian letters in presentation forms, as labels receive them.
const std::string kBeh = "\uFE8F", kSeen = "\uFEB1", kMeem = "\uFEE1", kLam = "\uFEDD";

TEST(TextLayoutBreak, LatinLinesFillFromTheLeft) {
    struct Case {
        std::string text;
        float width;
        bool wrap;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 75, true, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 110, true, {"aaa bbb ccc"}},
        {"aaa bbb ccc", 30, false, {"aaa bbb ccc"}},  // overflow keeps the line
        {"a\n\nb", 100, true, {"a", "", "b"}},        // line feeds always break
        {"a\r\nb", 100, false, {"a", "b"}},
        {"abcdefghij", 35, true, {"abc", "def", "ghi", "j"}},  // a word wider than the line
        {"ab abcdefgh x", 40, true, {"ab", "abcd", "efgh", "x"}},
        {"aaa  bbb", 45, true, {"aaa ", "bbb"}},  // the breaking space goes, the other stays
        {"", 50, true, {""}},
        {"aaa bbb", 0, true, {"aaa bbb"}},  // no width to wrap in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.width));
        EXPECT_THAT(Break(c.text, c.width, c.wrap), ElementsAreArray(c.lines));
    }
}

TEST(TextLayoutBreak, PersianFillsItsFirstLineFromTheRightEnd) {
    // Visual order: the first word read (w1) is at the right end of the string.
    const std::string w1 = kBeh + kBeh + kBeh, w2 = kSeen + kSeen + kSeen, w3 = kMeem + kMeem;
    EXPECT_THAT(Break(w3 + " " + w2 + " " + w1, 75), ElementsAre(w2 + " " + w1, w3));
    EXPECT_THAT(Break(w3 + " " + w2 + " " + w1, 35), ElementsAre(w1, w2, w3));
    // A long word is cut from its right end, where it begins.
    const std::string word = kBeh + kSeen + kMeem + kLam + kBeh;
    EXPECT_THAT(Break(word, 30), ElementsAre(kMeem + kLam + kBeh, kBeh + kSeen));
    // Digits do not decide the direction; the first letter does.
    EXPECT_THAT(Break("12 " + w2 + " " + w1, 75), ElementsAre(w2 + " " + w1, "12"));
    EXPECT_THAT(Break("ab " + w2 + " " + w1, 75), ElementsAre("ab " + w2, w1));
}

TEST(TextLayoutPlace, NineAlignments) {
    const Rect r{100, 200, 400, 300};  // x 100..500, y 200..500
    struct Case {
        Text::Alignment a;
        float left, top;
    };
    // A 100-wide line; two lines 50 apart, 40 tall: a block 90 tall.
    const Case cases[] = {
        {Text::Alignment::UpperLeft, 100, 500},    {Text::Alignment::UpperCenter, 250, 500},
        {Text::Alignment::UpperRight, 400, 500},   {Text::Alignment::MiddleLeft, 100, 395},
        {Text::Alignment::MiddleCenter, 250, 395}, {Text::Alignment::MiddleRight, 400, 395},
        {Text::Alignment::LowerLeft, 100, 290},    {Text::Alignment::LowerCenter, 250, 290},
        {Text::Alignment::LowerRight, 400, 290},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.a));
        EXPECT_FLOAT_EQ(TextLayout::LineLeft(c.a, r, 100), c.left);
        EXPECT_FLOAT_EQ(TextLayout::BlockTop(c.a, r, 2, 50, 40), c.top);
    }
}

TEST(TextLayoutRuns, CharactersGoToTheFontThatHasThem) {
    auto fontFor = [](char32_t c) {
        if (c == ' ') return -1;
        return TextLayout::IsRightToLeft(c) ? 1 : 0;
    };
    const auto runs = TextLayout::SplitRuns(" ab " + kBeh + kSeen + " c", fontFor);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, " ab ");
    EXPECT_EQ(runs[0].font, 0);
    EXPECT_EQ(runs[1].text, kBeh + kSeen + " ");
    EXPECT_EQ(runs[1].font, 1);
    EXPECT_EQ(runs[2].text, "c");
    EXPECT_EQ(TextLayout::SplitRuns("   ", fontFor).size(), 1u);
}

TEST(TextLayoutUtf8, BrokenBytesReadAsReplacementAndTextRoundTrips) {
    const std::u32string decoded = TextLayout::Decode("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(decoded, (std::u32string{U'a', 0xE9, 0x20AC, 0x1F600}));
    std::string back;
    for (char32_t c : decoded) TextLayout::Append(back, c);
    EXPECT_EQ(back, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    // A lone continuation byte, a cut sequence, an overlong form and a surrogate.
    EXPECT_EQ(TextLayout::Decode("\x80x\xE2\x82"), (std::u32string{0xFFFD, U'x', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(TextLayout::Decode("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));
    EXPECT_EQ(TextLayout::Decode("\xED\xA0\x80").front(), 0xFFFDu);
}

}  // namespace
