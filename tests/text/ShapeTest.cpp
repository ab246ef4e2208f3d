/*
 * Pins PersianLang's output to hand-written expectations. One table fixes the shape of letters, a
 * second fixes the left-to-right order of mixed lines, and both run through the UTF-8 and the
 * UTF-16 calls. The order table builds its expected strings by calling GetText on single words, so
 * it shows faults of order, while a wrong letter form shows up in the first table. The remaining
 * tests cover null, empty and damaged input, a reused output buffer, the splitting of lines at a
 * dollar sign, and the lifetime of the component's instance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "text/PersianLang.h"
#include "text/Utf8.h"

namespace {

// Writes each UTF-16 unit as four hex digits and a space, so a failure message shows code units
// and not glyphs that a terminal may reorder or join. A surrogate pair gives two groups: U+1F600
// prints as "D83D DE00 ".
std::string Hex(std::u16string_view s) {
    std::string out;
    // A unit is at most FFFF, so four digits, the space and the terminator take 6 of the 8 bytes.
    char buf[8];
    for (char16_t c : s) {
        std::snprintf(buf, sizeof buf, "%04X ", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

// Both strings are UTF-16; the UTF-8 check converts them, so a row is written once for the two
// encodings.
struct ShapeCase {
    const char* what;
    std::u16string in;
    std::u16string visual;
};

// Expected results are in visual order, as a left-to-right label draws them.
const std::vector<ShapeCase>& Cases() {
    // In the first row seen starts the word (FEB3), lam and alef merge into one final ligature
    // (FEFC), and meem stands alone (FEE1) because alef does not join forward. Read from the left,
    // the digits come first and seen last, so seven units become six.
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
        {"after letters a percent sign goes left of its number", u"\u0628 12.5% \u062A",
         u"\uFE95 %12.5 \uFE8F"},
        {"a comma between digits stays inside the number", u"\u0628 1,5", u"1,5 \uFE8F"},
        {"extended Persian digits keep their order", u"\u06F1\u06F2", u"\u06F1\u06F2"},
        {"a Latin word keeps its order", u"\u0628 abc", u"abc \uFE8F"},
        {"Arabic-Indic four is unchanged", u"\u0664", u"\u0664"},
        {"Arabic-Indic digits keep their order and break joins", u"\u0628\u0661\u0664",
         u"\u0661\u0664\uFE8F"},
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

// Uses EXPECT, so a failing row does not hide the ones after it; the row's description is printed
// to tell them apart.
TEST(PersianShape, EdgeCases) {
    for (const ShapeCase& c : Cases()) {
        EXPECT_EQ(Hex(PersianLang::GetText(c.in)), Hex(c.visual)) << c.what;
        // The UTF-8 edge gives the same result.
        EXPECT_EQ(PersianLang::GetText(text::Utf16ToUtf8(c.in)), text::Utf16ToUtf8(c.visual))
            << c.what;
    }
}

// The visual order of mixed lines. Expected results are in visual order (left to right as the
// label draws them); W(word) is a Persian word alone, whose shaping the cases above pin down.
TEST(PersianOrder, MixedLines) {
    // Word by word only: passing a phrase here would let GetText decide the order that the table
    // is meant to check.
    const auto W = [](const char* word) { return PersianLang::GetText(word); };
    // The expected text is a std::string because it is joined at run time from shaped words and
    // literal digits, Latin letters and brackets, already placed as they appear from the left.
    struct {
        const char* what;
        const char* in;
        std::string visual;
    } const cases[] = {
        {"a year in Persian digits reads in order", "سال ۱۴۰۲", "۱۴۰۲ " + W("سال")},
        {"a time keeps its colon inside", "ساعت 5:30", "5:30 " + W("ساعت")},
        {"a price with a thousands comma, at the start", "۱,۲۰۰ سکه", W("سکه") + " ۱,۲۰۰"},
        {"a percentage at the start keeps its sign on the right", "۲۵٪ تخفیف", W("تخفیف") + " ۲۵٪"},
        {"after letters digits are Arabic numbers: the sign goes left", "تخفیف ۲۵٪",
         "٪۲۵ " + W("تخفیف")},
        {"a line of only Latin and a number", "25% off", "off 25%"},
        {"a Latin word inside Persian", "کد GIFT را بزنید",
         W("بزنید") + " " + W("را") + " GIFT " + W("کد")},
        {"brackets around Persian are mirrored", "(بله)", "(" + W("بله") + ")"},
        {"a line that starts with a number", "3 سیب", W("سیب") + " 3"},
        {"a line of only Latin text: the end punctuation follows the paragraph", "Hello, world!",
         "!Hello, world"},
        {"a Persian word between two Latin words", "abc سلام def", "def " + W("سلام") + " abc"},
        {"a bracket pair takes the direction of the text inside and before it", "abc (def)",
         "abc (def)"},
        {"Latin inside brackets in Persian: the brackets go right to left", "کد (GIFT-2024) را",
         W("را") + " (GIFT-2024) " + W("کد")},
        {"mirrored characters other than brackets", "«سلام» < ۵", "۵ > «" + W("سلام") + "»"},
        // After letters a hyphen only joins digits of a number that began after Latin text
        // or at the start (rule W4): here each group of digits is a number of its own.
        {"a minus sign after letters is a neutral", "دمای -5 درجه", W("درجه") + " 5- " + W("دمای")},
        {"hyphenated digits after letters", "شماره 0912-345", "345-0912 " + W("شماره")},
        {"hyphenated digits at the start", "0912-345 شماره", W("شماره") + " 0912-345"},
        {"decimal and thousands separators of Persian", "۱۲٫۵ و ۱٬۲۰۰",
         "۱٬۲۰۰ " + W("و") + " ۱۲٫۵"},
        {"each line of a text is its own paragraph", "abc\nسلام 12", "12 " + W("سلام") + "\nabc"},
        {"a tab puts the spaces before it at the paragraph's level", "ab \tcd", "cd\t ab"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PersianLang::GetText(c.in), c.visual) << c.what;
        // The same row through the UTF-16 overload, converted back so that one UTF-8 expectation
        // serves both calls.
        EXPECT_EQ(text::Utf16ToUtf8(PersianLang::GetText(text::Utf8ToUtf16(c.in))), c.visual)
            << c.what;
    }
}

// The cast selects the const char* overload, and the default string_view covers a view with no
// data. For GetLines, empty input gives no newline at all, although each piece of a non-empty text
// ends in one.
TEST(PersianShape, NullAndEmptyGiveEmpty) {
    EXPECT_EQ(PersianLang::GetText(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(PersianLang::GetText(std::string_view()), "");
    EXPECT_EQ(PersianLang::GetLines(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(PersianLang::GetLines(""), "");
}

TEST(PersianShape, InvalidUtf8KeepsTheRestOfTheLine) {
    // A stray continuation byte and a truncated sequence inside a greeting.
    const std::string in = "\xD8\xB3\x80\xD9\x84\xD8\xA7\xD9";
    // The input decodes to seen, U+FFFD, lam, alef, U+FFFD. The replacement character breaks the
    // join, so seen is isolated (FEB1) and the ligature takes its isolated form (FEFB); the visual
    // order then runs from the last unit to the first.
    EXPECT_EQ(Hex(text::Utf8ToUtf16(PersianLang::GetText(in))), Hex(u"\uFFFD\uFEFB\uFFFD\uFEB1"));
}

// The overload with an output argument must replace the old content, not append to it. The empty
// input is checked as well, since returning early without clearing would leave the previous line
// in the buffer.
TEST(PersianShape, ReusedOutputBuffer) {
    std::string out = "left over from a longer line, which must not survive the call";
    PersianLang::GetText("\u0633\u0644\u0627\u0645 12", out);
    EXPECT_EQ(out, "12 \uFEE1\uFEFC\uFEB3");
    PersianLang::GetText("", out);
    EXPECT_EQ(out, "");
}

// GetLines cuts at each dollar sign and writes the pieces last first, each followed by a newline.
// "A$$B" has the pieces A, empty and B, which gives "B\n\nA\n"; a leading or trailing sign
// likewise yields an empty piece.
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
    // GetText reverses the sequence of lines again, so the two calls together put the first piece
    // back on top. The newline that ended the last line of GetLines becomes the empty line at the
    // start.
    EXPECT_EQ(shown, "\n" + PersianLang::GetText(a) + "\n" + PersianLang::GetText(b));
    // Repeats the result as literal forms, so the check does not rest on GetText alone.
    EXPECT_EQ(shown, "\n\uFEE1\uFEFC\uFEB3\n\uFE8E\uFE91");
}

// The instance is expected as soon as AddComponent returns, with no frame in between. After
// Destroy one frame runs before the check for null, and the reference to the component must not be
// used from then on.
TEST(PersianLang, InstanceFollowsTheComponent) {
    TestWorld w;
    EXPECT_EQ(PersianLang::Instance(), nullptr);
    engine::GameObject& object = w.world().CreateObject("Lang");
    auto& lang = object.AddComponent<PersianLang>();
    EXPECT_EQ(PersianLang::Instance(), &lang);
    EXPECT_EQ(PersianLang::Instance()->GetText("\u0628"), "\uFE8F");
    w.world().Destroy(object);
    w.Frames(1);
    EXPECT_EQ(PersianLang::Instance(), nullptr);
}

}  // namespace
