/*
 * Passes text to one shared converter for shaping and visual order, with the instance itself only
 * registered and unregistered. Two helpers work without the converter: one detects text already in
 * presentation forms, the other reverses '$'-separated lines.
 */
#include "text/PersianLang.h"

#include <algorithm>

#include "text/Utf8.h"

const PersianChar PersianLang::convertor{};
void PersianLang::Awake() {
    Register(*this);
}

void PersianLang::OnDestroy() {
    Unregister(*this);
}

std::string PersianLang::GetText(std::string_view text) {
    return convertor.ShapePersianText(text);
}

std::string PersianLang::GetText(const char* text) {
    return convertor.ShapePersianText(text);
}

std::u16string PersianLang::GetText(std::u16string_view text) {
    return convertor.ShapePersianText(text);
}

void PersianLang::GetText(std::string_view text, std::string& out) {
    convertor.ShapePersianText(text, out);
}

bool PersianLang::IsShaped(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const text::Decoded d = text::DecodeCodePoint(p, end);
        // One code point from Unicode's Arabic presentation-form blocks settles it; ordinary
        // letters such as U+0628 don't count.
        if ((d.cp >= 0xFB50 && d.cp <= 0xFDFF) || (d.cp >= 0xFE70 && d.cp <= 0xFEFF)) return true;
        p = d.next;
    }
    return false;
}

// Walks back from the end, so "a$b" gives "b\na\n"; the last piece also gets a newline.
std::string PersianLang::GetLines(std::string_view text) {
    std::string out;
    if (text.empty()) return out;
    out.reserve(text.size() + 1 +
                static_cast<std::size_t>(std::count(text.begin(), text.end(), '$')));
    std::size_t end = text.size();
    while (true) {
        // With a leading '$', end reaches 0 and end - 1 would wrap, searching the whole text again
        // forever.
        const std::size_t cut = end == 0 ? std::string_view::npos : text.rfind('$', end - 1);
        const std::size_t begin = cut == std::string_view::npos ? 0 : cut + 1;
        out.append(text.substr(begin, end - begin));
        out.push_back('\n');
        if (cut == std::string_view::npos) break;
        end = cut;
    }
    return out;
}

std::string PersianLang::GetLines(const char* text) {
    return text ? GetLines(std::string_view(text)) : std::string();
}
