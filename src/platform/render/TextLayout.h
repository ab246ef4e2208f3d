#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/Text.h"

namespace engine {

// Line breaking and placement of UI labels, apart from any font library. Text is drawn left
// to right exactly as given; only the break points are chosen here.
class TextLayout {
public:
    // Width of a piece of text in canvas units.
    using Measure = std::function<float(std::string_view)>;

    // Splits at line feeds, then (when `wrap`) between words so that each line fits
    // `maxWidth`; a word wider than a line is cut between characters. Persian arrives in
    // visual order, its first word at the right end, so a paragraph whose first strong
    // character is right-to-left fills its first line from the right end of the string.
    static std::vector<std::string> BreakLines(std::string_view text, float maxWidth, bool wrap,
                                               const Measure& measure);

    // Left edge of a line of `lineWidth` in `rect` for the alignment.
    static float LineLeft(Text::Alignment alignment, const Rect& rect, float lineWidth);
    // Top edge (y up) of the first of `lines` lines, `lineHeight` apart, the last `fontHeight`
    // tall.
    static float BlockTop(Text::Alignment alignment, const Rect& rect, int lines, float lineHeight,
                          float fontHeight);

    // True for letters of scripts written right to left (Arabic, with its presentation forms,
    // and Hebrew).
    static bool IsRightToLeft(char32_t c);
    // Letters and digits that fix a paragraph's direction; spaces and punctuation do not.
    static bool IsStrong(char32_t c);

    // Pieces of a line that one font draws: `fontFor` picks a font index per character;
    // spaces and other characters every font has (fontFor < 0) stay with the piece they are in.
    struct Run {
        std::string text;
        int font = 0;
    };
    static std::vector<Run> SplitRuns(std::string_view line,
                                      const std::function<int(char32_t)>& fontFor);

    // Code points of UTF-8 text; a broken sequence reads as U+FFFD.
    static std::u32string Decode(std::string_view utf8);
    static void Append(std::string& out, char32_t c);
};

}  // namespace engine
