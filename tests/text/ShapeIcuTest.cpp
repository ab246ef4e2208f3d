// Our letter table, bidirectional classes, shaping and visual order checked against ICU, an
// independent reading of the Unicode data.
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ushape.h>

#include <array>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "IcuReference.h"
#include "text/BidiTable.h"
#include "text/PersianChar.h"
#include "text/Utf8.h"

namespace {

// The class is the low four bits of the case value: lam, U+0644, has 0x0883 and so class 3.
int Class(char16_t c) {
    return PersianChar::getCase(c) & 0xF;
}

// Shapes with ICU in logical order. The buffer of 16 units is ample for the two or three letters
// passed in, and the result may be shorter than the input, because lam and a following alef become
// one ligature.
std::u16string IcuLetterShape(const std::u16string& in) {
    std::array<UChar, 16> out{};
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = u_shapeArabic(
        reinterpret_cast<const UChar*>(in.data()), static_cast<int32_t>(in.size()), out.data(),
        out.size(),
        U_SHAPE_LETTERS_SHAPE | U_SHAPE_LENGTH_GROW_SHRINK | U_SHAPE_TEXT_DIRECTION_LOGICAL, &err);
    EXPECT_TRUE(U_SUCCESS(err)) << u_errorName(err);
    return std::u16string(reinterpret_cast<const char16_t*>(out.data()),
                          static_cast<std::size_t>(n));
}

// Compatibility decomposition, which turns a presentation form back into its plain letters. The
// buffer of 8 units suits the one or two characters compared here.
std::u16string Nfkd(const std::u16string& in) {
    UErrorCode err = U_ZERO_ERROR;
    const UNormalizer2* nfkd = unorm2_getNFKDInstance(&err);
    std::array<UChar, 8> out{};
    const int32_t n =
        unorm2_normalize(nfkd, reinterpret_cast<const UChar*>(in.data()),
                         static_cast<int32_t>(in.size()), out.data(), out.size(), &err);
    EXPECT_TRUE(U_SUCCESS(err));
    return std::u16string(reinterpret_cast<const char16_t*>(out.data()),
                          static_cast<std::size_t>(n));
}

TEST(PersianTable, RowsAndClasses) {
    std::array<int, 16> perClass{};
    for (std::size_t r = 0; r < PersianChar::kRows; ++r) {
        // Rows must follow the code points without a gap from U+0621, so that row r is the letter
        // 0x0621 + r.
        ASSERT_EQ(PersianChar::allchar[r][0], 0x0621 + r);
        ++perClass[Class(PersianChar::allchar[r][0])];
    }
    // Index is the class, value the number of rows in it. The counts add up to 179, which makes
    // U+06D3 the last row; the two zero checks below take the code points just outside either end.
    const std::array<int, 16> expected = {0, 44, 0, 1, 25, 0, 4, 1, 1, 0, 5, 10, 3, 0, 2, 83};
    EXPECT_EQ(perClass, expected);
    EXPECT_EQ(PersianChar::getCase(0x0620), 0);
    EXPECT_EQ(PersianChar::getCase(0x06D4), 0);
    EXPECT_EQ(PersianChar::getCase(0x0644), 0x0883);
}

// Every column the routine reads holds the presentation form whose compatibility
// decomposition is the row's letter (lam + alef for the ligature columns) with that position.
TEST(PersianTable, FormsMatchTheUnicodeDecompositions) {
    const int isolated = U_DT_ISOLATED, final = U_DT_FINAL, initial = U_DT_INITIAL,
              medial = U_DT_MEDIAL;
    for (std::size_t r = 0; r < PersianChar::kRows; ++r) {
        const char16_t c = PersianChar::allchar[r][0];
        // The pair is used only for class 6, the letters that form a ligature with a preceding
        // lam.
        const std::u16string self(1, c), lamAlef = {u'\u0644', c};
        struct Read {
            int column;
            int type;
            std::u16string of;
        };
        std::vector<Read> reads;
        // The class decides which columns carry a form. Classes 1 and 3 have all four positions,
        // class 4 only isolated and final, class 7 only isolated. Class 6 also has just two forms
        // of its own, and its columns 4 and 5 hold the isolated and final lam ligature instead.
        switch (Class(c)) {
            case 1:
            case 3:
                reads = {
                    {2, isolated, self}, {3, final, self}, {4, initial, self}, {5, medial, self}};
                break;
            case 4:
                reads = {{2, isolated, self}, {3, final, self}};
                break;
            case 6:
                reads = {{2, isolated, self},
                         {3, final, self},
                         {4, isolated, lamAlef},
                         {5, final, lamAlef}};
                break;
            case 7:
                reads = {{2, isolated, self}};
                break;
            case 8:
            case 10:
            case 11:
            case 12:
            case 14:
                // These classes have no positional forms, so the character must come back
                // unchanged; reads stays empty and the loop below does nothing.
                EXPECT_EQ(PersianChar::getShape(c, 0), c);
                break;
            default:
                break;
        }
        for (const Read& read : reads) {
            const char16_t form = PersianChar::allchar[r][static_cast<std::size_t>(read.column)];
            // Both checks are needed: the decomposition type tells the position but not the
            // letter, and the normalised text tells the letter but has lost the position.
            EXPECT_EQ(u_getIntPropertyValue(form, UCHAR_DECOMPOSITION_TYPE), read.type)
                << std::hex << "row U+" << int(c) << " column " << read.column;
            // Both sides are normalised because some letters decompose themselves: U+0622 becomes
            // U+0627 U+0653, and so does its isolated form U+FE81.
            EXPECT_EQ(Nfkd(std::u16string(1, form)), Nfkd(read.of))
                << std::hex << "row U+" << int(c) << " column " << read.column;
        }
    }
}

// ICU's letter shaping has no mapping for these letters and leaves them in their nominal
// form; the table gives them their presentation forms. Hamza never joins, so ICU keeps
// U+0621 where the table writes its isolated form U+FE80: the same glyph.
const std::set<char16_t> kIcuLeavesNominal = {0x0621, 0x0671, 0x067F, 0x0680, 0x0683, 0x0684,
                                              0x0687, 0x06A4, 0x06A6, 0x06AD, 0x06B1, 0x06B3};

// Compares position by position; a difference is accepted only where ICU left one of the
// letters above as it was, so every joining decision must still agree.
void ExpectSameAsIcu(const std::u16string& in, const PersianChar& shaper) {
    const std::u16string ours = shaper.reshape(in);
    const std::u16string icu = IcuLetterShape(in);
    ASSERT_EQ(ours.size(), icu.size()) << "input length " << in.size();
    std::size_t i = 0;  // input index of output position k
    for (std::size_t k = 0; k < ours.size(); ++k) {
        const char16_t c = in[i];
        // Lam with a class 6 letter after it yields one output unit for two input units, so the
        // input index must advance by 2. For lam, alef, beh the outputs 0 and 1 belong to the
        // inputs 0 and 2.
        const bool ligature = c == 0x0644 && i + 1 < in.size() && Class(in[i + 1]) == 6;
        // The exception needs both halves: ICU returned the input letter itself, and that letter
        // is in the list. A listed letter for which ICU chose some other form still has to match.
        if (ours[k] != icu[k] && !(icu[k] == c && kIcuLeavesNominal.count(c))) {
            std::string where;
            for (char16_t x : in) where += " U+" + std::to_string(x);
            ADD_FAILURE() << "input" << where << ": position " << k << " ours " << int(ours[k])
                          << " ICU " << int(icu[k]);
            // One report per input is enough, since it already names the whole input.
            return;
        }
        i += ligature ? 2 : 1;
    }
}

TEST(PersianShapeVsIcu, EveryPairAndTripleOfLetters) {
    std::vector<char16_t> letters;
    for (const PersianChar::Row& row : PersianChar::allchar) {
        // Keeps the classes that have presentation forms. By the counts in RowsAndClasses that is
        // 44 + 1 + 25 + 4 + 1 = 75 letters, which the assertion below pins so that a changed table
        // can't quietly shrink the coverage.
        const int k = row[1] & 0xF;
        if (k == 1 || k == 3 || k == 4 || k == 6 || k == 7) letters.push_back(row[0]);
    }
    ASSERT_EQ(letters.size(), 75u);
    const PersianChar shaper;
    for (char16_t a : letters) {
        for (char16_t b : letters) {
            ExpectSameAsIcu({a, b}, shaper);
            // Triples are what exercise a middle letter with a neighbour on either side; 75
            // letters give 421,875 of them.
            for (char16_t c : letters) ExpectSameAsIcu({a, b, c}, shaper);
            // A fatal assertion in the helper leaves only the helper, so the loop has to stop
            // itself. Checking once per pair limits the output to the failures of one pair and its
            // triples.
            if (HasFailure()) return;
        }
    }
}

// The generated table holds, for every code point, the class, mirroring and bracket type that
// ICU reads from the same version of the Unicode data.
TEST(BidiTable, EveryCodePointAsIcuHasIt) {
    namespace bd = text::bidi;
    // Indexed by the class number stored in our table, so the order here must follow that
    // numbering; swapping two entries would report every character of both classes as wrong.
    const std::array<UCharDirection, 23> icuClass = {U_LEFT_TO_RIGHT,
                                                     U_RIGHT_TO_LEFT,
                                                     U_RIGHT_TO_LEFT_ARABIC,
                                                     U_EUROPEAN_NUMBER,
                                                     U_EUROPEAN_NUMBER_SEPARATOR,
                                                     U_EUROPEAN_NUMBER_TERMINATOR,
                                                     U_ARABIC_NUMBER,
                                                     U_COMMON_NUMBER_SEPARATOR,
                                                     U_DIR_NON_SPACING_MARK,
                                                     U_BOUNDARY_NEUTRAL,
                                                     U_BLOCK_SEPARATOR,
                                                     U_SEGMENT_SEPARATOR,
                                                     U_WHITE_SPACE_NEUTRAL,
                                                     U_OTHER_NEUTRAL,
                                                     U_LEFT_TO_RIGHT_EMBEDDING,
                                                     U_LEFT_TO_RIGHT_OVERRIDE,
                                                     U_RIGHT_TO_LEFT_EMBEDDING,
                                                     U_RIGHT_TO_LEFT_OVERRIDE,
                                                     U_POP_DIRECTIONAL_FORMAT,
                                                     U_LEFT_TO_RIGHT_ISOLATE,
                                                     U_RIGHT_TO_LEFT_ISOLATE,
                                                     U_FIRST_STRONG_ISOLATE,
                                                     U_POP_DIRECTIONAL_ISOLATE};
    // Stops after ten mismatches, because a shifted table could otherwise report more than a
    // million code points.
    int wrong = 0;
    for (UChar32 c = 0; c < 0x110000 && wrong < 10; ++c) {
        const std::uint8_t p = bd::Props(static_cast<std::uint32_t>(c));
        const int bracket = u_getIntPropertyValue(c, UCHAR_BIDI_PAIRED_BRACKET_TYPE);
        // The flag bits are compared as booleans, since our masks and ICU's return values need not
        // use the same number for true. Mirror must also agree for characters without a mirror
        // image, where ICU returns the character itself.
        const bool ok = icuClass[p & bd::kClassMask] == u_charDirection(c) &&
                        ((p & bd::kMirrored) != 0) == (u_isMirrored(c) != 0) &&
                        bd::Mirror(static_cast<std::uint32_t>(c)) ==
                            static_cast<std::uint32_t>(u_charMirror(c)) &&
                        ((p & bd::kOpen) != 0) == (bracket == U_BPT_OPEN) &&
                        ((p & bd::kClose) != 0) == (bracket == U_BPT_CLOSE);
        if (!ok) {
            ++wrong;
            ADD_FAILURE() << std::hex << "U+" << c << ": ours " << int(p) << ", ICU class "
                          << u_charDirection(c) << " mirror " << u_charMirror(c);
        }
    }
}

// Lines as the game's texts mix them: Persian words (with half-spaces and the odd mark),
// Persian and ASCII digits, times, prices, percentages, Latin words and brackets.
class MixedLines {
public:
    // The seed fixes the whole sequence of lines, so a failing round can be reproduced by running
    // the test again.
    explicit MixedLines(unsigned seed) : rng_(seed) {}

    std::u16string Next() {
        std::u16string line;
        const int tokens = Pick(1, 12);
        for (int t = 0; t < tokens; ++t) {
            // One token in ten is glued to the one before it, which puts letters, digits and signs
            // of different direction side by side without a space.
            if (t > 0 && Pick(0, 9) > 0) line += u' ';
            AddToken(line);
        }
        if (Pick(0, 3) == 0) line += Any(u".!?؟:،؛");
        return line;
    }

private:
    // Both ends are included. Each call advances the shared generator, so adding, removing or
    // moving a draw changes all the text generated after it. The distribution's algorithm is left
    // to the standard library, so lines may differ between libraries even with one seed.
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // The set must not be empty: its last index would be -1, below the lower bound given to Pick.
    char16_t Any(std::u16string_view from) {
        return from[static_cast<std::size_t>(Pick(0, static_cast<int>(from.size()) - 1))];
    }
    std::u16string Digits(bool persian, int lo, int hi) {
        std::u16string d;
        for (int k = Pick(lo, hi); k > 0; --k) {
            // Persian digits are contiguous from U+06F0 just as ASCII digits are from U+0030, so
            // an offset of 7 gives U+06F7 or U+0037.
            d += static_cast<char16_t>((persian ? u'۰' : u'0') + Pick(0, 9));
        }
        return d;
    }
    std::u16string Number() {
        // Chosen once, so that the digit groups on either side of a separator use the same script.
        const bool persian = Pick(0, 1) == 0;
        switch (Pick(0, 7)) {
            case 0:  // a time
                return Digits(persian, 1, 2) + u':' + Digits(persian, 2, 2);
            case 1:  // a price
                // ASCII prices take the comma; Persian ones take the Arabic thousands separator or
                // the comma with equal odds, since the two have different bidirectional classes
                // and order differently.
                return Digits(persian, 1, 3) + (persian && Pick(0, 1) ? u'٬' : u',') +
                       Digits(persian, 3, 3);
            case 2:  // a percentage
                return Digits(persian, 1, 3) + (persian ? u'٪' : u'%');
            case 3:  // a decimal
                return Digits(persian, 1, 2) + (persian && Pick(0, 1) ? u'٫' : u'.') +
                       Digits(persian, 1, 2);
            case 4:  // signs and currency
                return std::u16string(1, Any(u"-+$#")) + Digits(persian, 1, 4);
            case 5:  // a code or a phone number
                return Digits(persian, 2, 4) + u'-' + Digits(persian, 2, 4);
            case 6:  // a date
                return Digits(persian, 4, 4) + u'/' + Digits(persian, 1, 2);
            default:
                return Digits(persian, 1, 5);
        }
    }
    void AddToken(std::u16string& line) {
        static const char16_t* const kPersian[] = {u"سلام",
                                                   u"خانه",
                                                   u"می‌خوام",
                                                   u"کوچه",
                                                   u"سکه",
                                                   u"تخفیف",
                                                   u"ساعت",
                                                   u"امروز",
                                                   u"لطفاً",
                                                   u"بله",
                                                   u"نه",
                                                   u"آب",
                                                   u"مسئله",
                                                   u"پول",
                                                   u"گل",
                                                   u"ژاله",
                                                   u"چای",
                                                   u"خیابان",
                                                   u"کتاب‌ها",
                                                   u"لباس‌ها",
                                                   u"بزنید",
                                                   u"فروشگاه",
                                                   u"مغازه‌ی",
                                                   u"ء",
                                                   u"رؤیا",
                                                   u"ظهر",
                                                   u"صبح",
                                                   u"قهوه",
                                                   u"شاید",
                                                   u"کار",
                                                   u"را",
                                                   u"و",
                                                   u"از",
                                                   u"به"};
        static const char16_t* const kLatin[] = {u"GIFT",       u"OK",    u"Koocheh", u"off",
                                                 u"CafeBazaar", u"x",     u"km",      u"GIFT-2024",
                                                 u"v1.2",       u"Hello", u"e-mail",  u"A4"};
        // Out of 20 equal draws, 10 give a Persian word, 4 a number, 2 a Latin word, 2 a bracketed
        // group and 2 a single sign.
        const int what = Pick(0, 19);
        if (what < 10) {
            line += kPersian[Pick(0, static_cast<int>(std::size(kPersian)) - 1)];
        } else if (what < 14) {
            line += Number();
        } else if (what < 16) {
            line += kLatin[Pick(0, static_cast<int>(std::size(kLatin)) - 1)];
        } else if (what < 18) {
            // The two strings are parallel: the same index gives an opening bracket and its
            // partner, so they must stay equal in length and order.
            static const std::u16string kOpen = u"([{«", kClose = u")]}»";
            const std::size_t k = static_cast<std::size_t>(Pick(0, 3));
            line += kOpen[k];
            const int inside = Pick(1, 3);
            for (int t = 0; t < inside; ++t) {
                if (t > 0) line += u' ';
                // Brackets may nest. A group holds two tokens on average and each has a 1 in 10
                // chance of being another group, so the recursion dies out by itself without a
                // depth limit.
                AddToken(line);
            }
            if (Pick(0, 7) > 0) line += kClose[k];  // now and then left open
        } else {
            line += Any(u"-.,:;/!?<>*%،؟·");
        }
    }

    std::mt19937 rng_;
};

// Writes each UTF-16 unit as four hex digits and a space, so that a failure shows the codes;
// shaped and reordered text would be hard to tell apart on a terminal.
std::string Units(const std::u16string& s) {
    std::string out;
    char buf[8];
    for (char16_t c : s) {
        std::snprintf(buf, sizeof buf, "%04X ", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

// The whole result, shaping and visual order, against ICU's u_shapeArabic and ubidi. Two
// differences are kept by design, both in shaping: hamza, which joins nothing, is written in
// its isolated presentation form U+FE80 where ICU keeps U+0621 (the same glyph); and the vowel
// marks U+064B..U+0652 stay combining marks, which the font places on their letter, where ICU
// writes their spacing presentation forms U+FE70..U+FE7F, which would stand beside it.
TEST(PersianShapeVsIcu, GeneratedMixedLines) {
    MixedLines lines(16);
    const PersianChar shaper;
    int hamzas = 0, marks = 0;
    for (int round = 0; round < 120000; ++round) {
        const std::u16string in = lines.Next();
        UErrorCode err = U_ZERO_ERROR;
        // Shaping comes first because joining depends on the neighbours in logical order, which
        // reordering changes. One error code runs through both calls: ICU functions do nothing
        // once it holds a failure, so a single check afterwards covers both.
        std::u16string icu = icuref::Reorder(icuref::Shape(in, err), err);
        ASSERT_TRUE(U_SUCCESS(err)) << u_errorName(err);
        const std::u16string ours = shaper.ShapePersianText(in);
        // Must hold before the loop, which uses one index for both strings.
        ASSERT_EQ(ours.size(), icu.size()) << text::Utf16ToUtf8(in);
        for (std::size_t k = 0; k < icu.size(); ++k) {
            // The permitted differences are copied into ICU's result, so that the comparison after
            // the loop can demand full equality for everything else.
            if (icu[k] == 0x0621 && ours[k] == 0xFE80) {
                icu[k] = 0xFE80;
                ++hamzas;
            } else if (icu[k] >= 0xFE70 && icu[k] <= 0xFE7F && ours[k] >= 0x064B &&
                       ours[k] <= 0x0652 && (icu[k] - 0xFE70) / 2 == ours[k] - 0x064B) {
                icu[k] = ours[k];
                ++marks;
            }
        }
        ASSERT_EQ(Units(ours), Units(icu)) << "line " << round << ": " << text::Utf16ToUtf8(in);
        // The UTF-8 overload must give the same result as the UTF-16 one.
        ASSERT_EQ(shaper.ShapePersianText(text::Utf16ToUtf8(in)), text::Utf16ToUtf8(ours));
    }
    // Shows that the generated lines did reach both exceptions; if the word list lost its hamza or
    // its marked word, the checks above could pass without testing them.
    EXPECT_GT(hamzas, 0);
    EXPECT_GT(marks, 0);
}

}  // namespace
