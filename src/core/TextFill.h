#pragma once

#include <string>
#include <string_view>

// `text` with every "*" replaced by `value`: the game's messages mark with a "*" where a name
// or a number goes.
inline std::string FillStar(std::string_view text, std::string_view value) {
    std::string out;
    out.reserve(text.size() + value.size());
    for (const char ch : text) {
        if (ch == '*') {
            out += value;
        } else {
            out += ch;
        }
    }
    return out;
}
