// Our letter table and shaping checked against ICU, an independent reading of the Unicode data.
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ushape.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "text/PersianChar.h"

namespace {

int Class(char16_t c) {
    return PersianChar::getCase(c) & 0xF;
}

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
        ASSERT_EQ(PersianChar::allchar[r][0], 0x0621 + r);
        ++perClass[Class(PersianChar::allchar[r][0])];
    }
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
        const std::u16string self(1, c), lamAlef = {u'\u0644', c};
        struct Read {
            int column;
            int type;
            std::u16string of;
        };
        std::vector<Read> reads;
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
                EXPECT_EQ(PersianChar::getShape(c, 0), c);
                break;
            default:
                break;
        }
        for (const Read& read : reads) {
            const char16_t form = PersianChar::allchar[r][static_cast<std::size_t>(read.column)];
            EXPECT_EQ(u_getIntPropertyValue(form, UCHAR_DECOMPOSITION_TYPE), read.type)
                << std::hex << "row U+" << int(c) << " column " << read.column;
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
        const bool ligature = c == 0x0644 && i + 1 < in.size() && Class(in[i + 1]) == 6;
        if (ours[k] != icu[k] && !(icu[k] == c && kIcuLeavesNominal.count(c))) {
            std::string where;
            for (char16_t x : in) where += " U+" + std::to_string(x);
            ADD_FAILURE() << "input" << where << ": position " << k << " ours " << int(ours[k])
                          << " ICU " << int(icu[k]);
            return;
        }
        i += ligature ? 2 : 1;
    }
}

TEST(PersianShapeVsIcu, EveryPairAndTripleOfLetters) {
    std::vector<char16_t> letters;
    for (const PersianChar::Row& row : PersianChar::allchar) {
        const int k = row[1] & 0xF;
        if (k == 1 || k == 3 || k == 4 || k == 6 || k == 7) letters.push_back(row[0]);
    }
    ASSERT_EQ(letters.size(), 75u);
    const PersianChar shaper;
    for (char16_t a : letters) {
        for (char16_t b : letters) {
            ExpectSameAsIcu({a, b}, shaper);
            for (char16_t c : letters) ExpectSameAsIcu({a, b, c}, shaper);
            if (HasFailure()) return;
        }
    }
}

}  // namespace
