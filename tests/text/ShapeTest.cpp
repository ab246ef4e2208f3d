#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/PersianLang.h"
#include "text/Utf8.h"

namespace {

std::string Hex(std::u16string_view s) {
    std::string out;
    char buf[8];
    for (char16_t c : s) {
        std::snprintf(buf, sizeof buf, "%04X ", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

struct ShapeCase {
    const char* what;
    std::u16string in;
    std::u16string visual;
};

// Expected results are in visual order, as a left-to-right label draws them.
const std::vector<ShapeCase>& Cases() {
    static const std::vector<ShapeCase> cases = {
        {"greeting with digits", u"\u0633\u0644\u0627\u0645 12", u"12 \uFEE1\uFEFC\uFEB3"},
        {"lam-alef at word start is isolated", u"\u0644\u0627", u"\uFEFB"},
        {"lam-alef after a dual-joiner is final", u"\u0628\u0644\u0627", u"\uFEFC\uFE91"},
        {"lam-alef with madda", u"\u0644\u0622", u"\uFEF5"},
        {"a mark between lam and alef prevents the ligature", u"\u0644\u064E\u0627",
         u"\uFE8E\u064E\uFEDF"},
        {"one letter alone", u"\u0628", u"\uFE8F"},
        {"one alef alone", u"\u0627", u"\uFE8D"},
        {"hamza alone", u"\u0621", u"\uFE80"},
        {"letter before ZWNJ takes its unjoined-forward form",
         u"\u0645\u06CC\u200C\u0634\u0648\u062F", u"\uFEA9\uFEEE\uFEB7\u200C\uFBFD\uFEE3"},
        {"number run keeps its order", u"\u0628 12.5% \u062A", u"\uFE95 12.5% \uFE8F"},
        {"the comma splits a number run", u"\u0628 1,5", u"5,1 \uFE8F"},
        {"extended Persian digits are reversed", u"\u06F1\u06F2", u"\u06F2\u06F1"},
        {"Latin word is reversed", u"\u0628 abc", u"cba \uFE8F"},
        {"Arabic-Indic four is unchanged", u"\u0664", u"\u0664"},
        {"Arabic-Indic digits are reversed and break joins", u"\u0628\u0661\u0664",
         u"\u0664\u0661\uFE8F"},
        {"yeh barree with hamza alone", u"\u06D3", u"\uFBB0"},
        {"yeh barree with hamza final", u"\u0628\u06D3", u"\uFBB1\uFE91"},
        {"one mark is skipped both ways", u"\u0628\u064E\u0628", u"\uFE90\u064E\uFE91"},
        {"two marks: skipped backward, not forward", u"\u0628\u064E\u0651\u0628",
         u"\uFE90\u0651\u064E\uFE8F"},
        {"three marks skipped backward", u"\u0628\u064E\u0628\u064E\u0651\u0652\u0628",
         u"\uFE90\u0652\u0651\u064E\uFE90\u064E\uFE91"},
        {"tanween breaks the join on both sides", u"\u0628\u064B\u062A", u"\uFE95\u064B\uFE8F"},
        {"tatweel joins both sides", u"\u0628\u0640\u0628", u"\uFE90\u0640\uFE91"},
        {"hamza joins neither side", u"\u0628\u0621\u062A", u"\uFE95\uFE80\uFE8F"},
        {"after a ligature the next letter sees the alef", u"\u0644\u0627\u0628", u"\uFE8F\uFEFB"},
        {"surrogate pair stays whole", u"\u0628\U0001F600\u062A", u"\uFE95\U0001F600\uFE8F"},
        {"a line break is reversed with the rest", u"\u0628\n\u062A", u"\uFE95\n\uFE8F"},
        {"empty", u"", u""},
    };
    return cases;
}

TEST(PersianShape, EdgeCases) {
    for (const ShapeCase& c : Cases()) {
        EXPECT_EQ(Hex(PersianLang::GetText(c.in)), Hex(c.visual)) << c.what;
        // The UTF-8 edge gives the same result.
        EXPECT_EQ(PersianLang::GetText(text::Utf16ToUtf8(c.in)), text::Utf16ToUtf8(c.visual))
            << c.what;
    }
}

TEST(PersianShape, NullAndEmptyGiveEmpty) {
    EXPECT_EQ(PersianLang::GetText(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(PersianLang::GetText(std::string_view()), "");
    EXPECT_EQ(PersianLang::GetLines(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(PersianLang::GetLines(""), "");
}

TEST(PersianShape, InvalidUtf8KeepsTheRestOfTheLine) {
    // A stray continuation byte and a truncated sequence inside a greeting.
    const std::string in = "\xD8\xB3\x80\xD9\x84\xD8\xA7\xD9";
    EXPECT_EQ(Hex(text::Utf8ToUtf16(PersianLang::GetText(in))), Hex(u"\uFFFD\uFEFB\uFFFD\uFEB1"));
}

TEST(PersianShape, ReusedOutputBuffer) {
    std::string out = "left over from a longer line, which must not survive the call";
    PersianLang::GetText("\u0633\u0644\u0627\u0645 12", out);
    EXPECT_EQ(out, "12 \uFEE1\uFEFC\uFEB3");
    PersianLang::GetText("", out);
    EXPECT_EQ(out, "");
}

TEST(PersianLines, PiecesComeOutTopToBottom) {
    struct {
        const char* in;
        const char* lines;
    } const cases[] = {
        {"A$B", "B\nA\n"}, {"A", "A\n"}, {"A$$B", "B\n\nA\n"}, {"$B", "B\n\n"}, {"A$", "\nA\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(PersianLang::GetLines(c.in), c.lines) << c.in;

    const std::string a = "\u0633\u0644\u0627\u0645", b = "\u0628\u0627";
    const std::string shown = PersianLang::GetText(PersianLang::GetLines(a + "$" + b));
    EXPECT_EQ(shown, "\n" + PersianLang::GetText(a) + "\n" + PersianLang::GetText(b));
    EXPECT_EQ(shown, "\n\uFEE1\uFEFC\uFEB3\n\uFE8E\uFE91");
}

TEST(PersianLang, InstanceFollowsTheComponent) {
    EXPECT_EQ(PersianLang::Instance(), nullptr);
    {
        PersianLang lang;
        EXPECT_EQ(PersianLang::Instance(), &lang);
        EXPECT_EQ(PersianLang::Instance()->GetText("\u0628"), "\uFE8F");
    }
    EXPECT_EQ(PersianLang::Instance(), nullptr);
}

}  // namespace
