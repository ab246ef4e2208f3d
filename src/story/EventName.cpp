#include "story/EventName.h"

#include <cstdint>

namespace GameEvents {
namespace {

// Length of the white-space character starting at `s`, or 0. Besides ASCII white space this
// knows the Unicode spaces that editors and copied Persian text bring in (no-break space,
// the general-punctuation spaces, ideographic space).
std::size_t SpaceAt(std::string_view s) {
    if (s.empty()) return 0;
    const auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t c = b(0);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    if (s.size() >= 2 && c == 0xC2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;
    if (s.size() >= 3) {
        const std::uint32_t cp = (std::uint32_t(c) << 16) | (std::uint32_t(b(1)) << 8) | b(2);
        if (cp == 0xE19A80) return 3;                    // U+1680
        if (cp >= 0xE28080 && cp <= 0xE2808A) return 3;  // U+2000..U+200A
        if (cp == 0xE280A8 || cp == 0xE280A9) return 3;  // U+2028, U+2029
        if (cp == 0xE280AF || cp == 0xE2819F) return 3;  // U+202F, U+205F
        if (cp == 0xE38080) return 3;                    // U+3000
    }
    return 0;
}

// Length of the white-space character ending at the end of `s`, or 0.
std::size_t SpaceBefore(std::string_view s) {
    for (std::size_t n = 1; n <= 3 && n <= s.size(); ++n) {
        if (SpaceAt(s.substr(s.size() - n)) == n) return n;
    }
    return 0;
}

}  // namespace

std::string NormalizedName(std::string_view name) {
    while (std::size_t n = SpaceAt(name)) name.remove_prefix(n);
    while (std::size_t n = SpaceBefore(name)) name.remove_suffix(n);
    std::string out(name);
    for (char& ch : out) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return out;
}

}  // namespace GameEvents
