#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Turns logical-order Persian into presentation forms in visual order, for labels that draw
// strictly left to right. Visual order is that of the Unicode bidirectional algorithm for a
// right-to-left paragraph per line (without explicit embeddings or isolates): Latin words and
// numbers read left to right inside it, and brackets and other mirrored characters are mirrored
// where they run right to left. The table speaks 16-bit code units; the UTF-8 overloads, which the
// game's labels use, give the same results straight from UTF-8 (every letter of the table is
// one two-byte sequence there). Stateless: the table is constant, so one instance may serve
// every caller.
class PersianChar {
public:
    // Letter classes (low four bits of a row's flags).
    static constexpr char16_t NOTARABIC_CHAR = 0;
    static constexpr char16_t RIGHT_LEFT_CHAR = 1;
    static constexpr char16_t RIGHT_LEFT_CHAR_LAM = 3;
    static constexpr char16_t RIGHT_NOLEFT_CHAR = 4;
    static constexpr char16_t RIGHT_NOLEFT_CHAR_ALEF = 6;
    static constexpr char16_t NORIGHT_NOLEFT_CHAR = 7;
    static constexpr char16_t TATWEEL_CHAR = 8;
    static constexpr char16_t TASHKEEL = 10;
    static constexpr char16_t TANWEEN = 12;
    static constexpr char16_t NOTUSED_CHAR = 15;

    // Joining bits of the flags.
    static constexpr int LEFT_CHAR_MASK = 0x80;           // reaches the letter after it
    static constexpr int RIGHT_NOLEFT_CHAR_MASK = 0x800;  // reaches the letter before it
    static constexpr int RIGHT_LEFT_CHAR_MASK = 0x880;

    static constexpr char16_t kFirst = 0x0621;
    static constexpr std::size_t kRows = 179;  // U+0621 .. U+06D3
    // Columns: code point, flags, isolated, final, initial, medial. The alef rows hold the
    // lam-alef ligature's isolated and final forms in the last two columns.
    using Row = std::array<char16_t, 6>;
    static const std::array<Row, kRows> allchar;

    // Flags of `ch`'s row, or 0 outside the table.
    static int getCase(char16_t ch) {
        const unsigned r = static_cast<unsigned>(ch) - kFirst;
        return r < kRows ? allchar[r][1] : 0;
    }
    // 0 isolated, 1 final, 2 initial, 3 medial; `ch` must be inside the table.
    static char16_t getShape(char16_t ch, int which_shape) {
        return allchar[static_cast<unsigned>(ch) - kFirst]
                      [static_cast<std::size_t>(which_shape) + 2];
    }
    // The ASCII characters that can belong to a number: # $ % * + - . / and the digits.
    static constexpr bool isNumber(char16_t ch) {
        return (ch >= u'#' && ch <= u'%') || ch == u'*' || ch == u'+' || (ch >= u'-' && ch <= u'9');
    }

    // Shaped, still in logical order; one unit shorter per lam-alef ligature.
    std::u16string reshape(std::u16string_view Str) const;
    // `reshape`, then visual order. A line break ends a paragraph, and the paragraphs are laid
    // out last first, as one right-to-left line (so callers convert line by line).
    std::u16string ShapePersianText(std::u16string_view str) const;
    std::string ShapePersianText(std::string_view utf8) const;
    std::string ShapePersianText(const char* utf8) const;  // null gives ""
    // Reuses `out`'s storage, for callers that convert the same line every frame.
    void ShapePersianText(std::string_view utf8, std::string& out) const;

    // Raw-buffer forms, for callers that keep their own buffers. Reshape writes the logical
    // result from `out` (which holds Str.size() units) and returns its length; WriteVisual
    // writes the visual result so that it ends just before `end`, at most str.size() units,
    // and returns where it begins. Lines of dialogue length take no allocation.
    static std::size_t Reshape(std::u16string_view Str, char16_t* out);
    static char16_t* WriteVisual(std::u16string_view str, char16_t* end);
};
