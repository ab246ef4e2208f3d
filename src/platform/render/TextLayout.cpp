/*
 * Breaks text into lines, places them in a rectangle and splits them into runs of one font.
 * BreakLines cuts at line feeds and passes paragraphs that are too wide to WrapParagraph, which
 * fills lines word by word and leaves words wider than a line to CutWord; the caller's measure
 * function supplies the widths. Right-to-left text is taken to be in visual order already, so its
 * reading starts at the right end of the string. Decode and Append convert between UTF-8 and code
 * points.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>

namespace engine {
namespace {

// The parts are views into `s`, which must outlive them. Empty parts are kept, so blank lines and
// doubled spaces survive: "a", two spaces, "b" gives "a", "" and "b".
std::vector<std::string_view> SplitOn(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = s.find(sep, start);
        if (end == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, end - start));
        start = end + 1;
    }
}

bool RightToLeftParagraph(std::string_view paragraph) {
    for (char32_t c : TextLayout::Decode(paragraph)) {
        // The first strong character decides; digits, spaces and punctuation before it are passed
        // over. A paragraph with none counts as left-to-right.
        if (TextLayout::IsStrong(c)) return TextLayout::IsRightToLeft(c);
    }
    return false;
}

// Byte offsets of the character boundaries of `s`, from 0 to s.size().
std::vector<std::size_t> Boundaries(std::string_view s) {
    std::vector<std::size_t> b;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so any other byte starts a character.
        // "aé" takes three bytes and gives 0, 1, 3.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) b.push_back(i);
    }
    b.push_back(s.size());
    return b;
}

// Cuts a word that does not fit a line into pieces that do, at least one character each, in
// reading order (from the right end for right-to-left text).
void CutWord(std::string_view word, float maxWidth, bool rtl, const TextLayout::Measure& measure,
             std::vector<std::string>& lines) {
    const std::vector<std::size_t> b = Boundaries(word);
    std::size_t lo = 0, hi = b.size() - 1;  // characters [lo, hi) remain
    while (lo < hi) {
        // The first character is taken unmeasured, so the loop still ends when even one character
        // is too wide.
        std::size_t take = 1;
        while (lo + take < hi) {
            // Measures the piece with one more character than taken so far, growing leftwards from
            // `hi` or rightwards from `lo`.
            const std::size_t from = rtl ? b[hi - take - 1] : b[lo];
            const std::size_t to = rtl ? b[hi] : b[lo + take + 1];
            if (measure(word.substr(from, to - from)) > maxWidth) break;
            ++take;
        }
        const std::size_t from = rtl ? b[hi - take] : b[lo];
        const std::size_t to = rtl ? b[hi] : b[lo + take];
        // With room for two characters, "abcde" gives "ab", "cd", "e", or "de", "bc", "a" from the
        // right.
        lines.emplace_back(word.substr(from, to - from));
        if (rtl)
            hi -= take;
        else
            lo += take;
    }
}

void WrapParagraph(std::string_view paragraph, float maxWidth, const TextLayout::Measure& measure,
                   std::vector<std::string>& lines) {
    std::vector<std::string_view> words = SplitOn(paragraph, ' ');
    const bool rtl = RightToLeftParagraph(paragraph);
    if (rtl) std::reverse(words.begin(), words.end());
    // Words in reading order; a line is built by adding words at its reading end.
    std::string line;
    // Tells a line begun with an empty word, as a leading space produces, from no line at all; the
    // text of both is empty.
    bool open = false;
    auto flush = [&] {
        if (open) lines.push_back(line);
        line.clear();
        open = false;
    };
    for (std::string_view word : words) {
        if (open) {
            // Right-to-left lines grow at their left end. With room for two words, "c b a" becomes
            // "b a" and then "c".
            std::string longer =
                rtl ? std::string(word) + " " + line : line + " " + std::string(word);
            if (measure(longer) <= maxWidth) {
                line = std::move(longer);
                continue;
            }
            // The space that would have joined the two words is dropped at the break.
            flush();
        }
        // CutWord gives no pieces for an empty word, and pieces.back() below needs at least one.
        if (measure(word) > maxWidth && !word.empty()) {
            std::vector<std::string> pieces;
            CutWord(word, maxWidth, rtl, measure, pieces);
            // The last piece stays open for the words that follow.
            for (std::size_t i = 0; i + 1 < pieces.size(); ++i) lines.push_back(pieces[i]);
            line = pieces.back();
        } else {
            line = std::string(word);
        }
        open = true;
    }
    flush();
}

}  // namespace

std::vector<std::string> TextLayout::BreakLines(std::string_view text, float maxWidth, bool wrap,
                                                const Measure& measure) {
    std::vector<std::string> lines;
    for (std::string_view paragraph : SplitOn(text, '\n')) {
        // Splitting at line feeds leaves the carriage return of a CR LF ending on the paragraph.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        // An empty paragraph still makes a line, and a width of zero or less turns wrapping off.
        if (!wrap || maxWidth <= 0 || paragraph.empty() || measure(paragraph) <= maxWidth) {
            lines.emplace_back(paragraph);
            continue;
        }
        WrapParagraph(paragraph, maxWidth, measure, lines);
    }
    return lines;
}

float TextLayout::LineLeft(Text::Alignment alignment, const Rect& rect, float lineWidth) {
    // Depends on the numeric order of Text::Alignment: left, centre, right within each row, rows
    // from top to bottom. Value 5 gives 5 % 3 = 2, right, and in BlockTop 5 / 3 = 1, middle.
    switch (static_cast<int>(alignment) % 3) {
        case 0:
            return rect.x;
        case 1:
            return rect.x + (rect.width - lineWidth) / 2;
        default:
            return rect.x + rect.width - lineWidth;
    }
}

float TextLayout::BlockTop(Text::Alignment alignment, const Rect& rect, int lines, float lineHeight,
                           float fontHeight) {
    // The last line adds only the font's height, not a full step: 3 lines with step 30 and font
    // height 24 make 84.
    const float block = lines > 0 ? (lines - 1) * lineHeight + fontHeight : 0;
    switch (static_cast<int>(alignment) / 3) {
        case 0:
            return rect.y + rect.height;
        case 1:
            // With y upwards the top lies half a block above the middle: a block of 84 in a
            // rectangle from 0 to 100 starts at 92, leaving 8 on either side.
            return rect.y + (rect.height + block) / 2;
        default:
            return rect.y + block;
    }
}

bool TextLayout::IsRightToLeft(char32_t c) {
    // These digits lie inside the first wide range below, so they must be ruled out before it.
    if ((c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9)) return false;  // digits
    if (c == 0x060C || c == 0xFEFF) return false;  // Arabic comma, zero-width no-break space
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFE);
}

bool TextLayout::IsStrong(char32_t c) {
    if (IsRightToLeft(c)) return true;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    // Latin letters with marks, Greek, Cyrillic.
    return (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7) ||
           (c >= 0x0370 && c <= 0x052F);
}

std::vector<TextLayout::Run> TextLayout::SplitRuns(std::string_view line,
                                                   const std::function<int(char32_t)>& fontFor) {
    std::vector<Run> runs;
    std::string pending;  // neutral characters before the first run
    for (char32_t c : Decode(line)) {
        const int font = fontFor(c);
        // A negative font means the character can go with any run: it joins the one before it, or
        // waits in `pending` for the first. Spaces treated this way do not split a run.
        if (font < 0) {
            Append(runs.empty() ? pending : runs.back().text, c);
            continue;
        }
        if (runs.empty() || runs.back().font != font) {
            runs.push_back({runs.empty() ? std::move(pending) : std::string(), font});
        }
        Append(runs.back().text, c);
    }
    // A line of neutral characters alone becomes one run in font 0; an empty line gives no runs.
    if (runs.empty() && !pending.empty()) runs.push_back({std::move(pending), 0});
    return runs;
}

std::u32string TextLayout::Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char b0 = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t c = 0;
        // The high bits of the first byte tell how many bytes follow. A byte that cannot start a
        // character, such as a stray continuation byte, becomes U+FFFD.
        if (b0 < 0x80) {
            c = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            c = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            c = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            c = b0 & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Tests that the last byte needed exists before the loop reads any, so a sequence cut off
        // by the end of the string fails.
        bool ok = i + static_cast<std::size_t>(extra) < s.size();
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (b & 0x3F);
        }
        // The smallest code point each length may carry, by number of extra bytes; it refuses
        // overlong forms such as C0 80 for zero.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Moves on by one byte only, so a good character after a broken one is kept: C3 41
            // gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// The reverse of Decode: the low bits go into continuation bytes, six in each, and the rest into
// the first byte, so 0x20AC becomes E2 82 AC. The value must not exceed 0x10FFFF, which holds for
// what Decode returns.
void TextLayout::Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace engine
