/*
 * Shapes Persian labels through one function shared by all labels, and caches the result beside
 * its source text, which Shown compares to notice direct assignments.
 */
#include "platform/ui/Text.h"

#include <utility>

namespace engine {
namespace {

Text::Shaper installedShaper = nullptr;

}  // namespace

void Text::SetShaper(Shaper shaper) {
    installedShaper = shaper;
}

void Text::SetText(std::string value) {
    text = std::move(value);
    Shown();
}

void Text::SetPersian(bool value) {
    persian = value;
    Shown();
}

const std::string& Text::Shown() const {
    if (!persian || !installedShaper) return text;
    if (shownFrom_ == text) return shown_;
    // Each line alone: shaping a whole text would also reverse the order of its lines.
    shown_.clear();
    std::string line;
    std::size_t start = 0;
    for (;;) {
        // For "ab\ncd" the pieces are [0,2) and, from 3, the rest. A trailing newline yields one
        // last empty piece, so the newline is kept.
        const std::size_t end = text.find('\n', start);
        const std::string_view piece =
            std::string_view(text).substr(start, end == std::string::npos ? end : end - start);
        installedShaper(piece, line);
        shown_ += line;
        if (end == std::string::npos) break;
        shown_ += '\n';
        start = end + 1;
    }
    shownFrom_ = text;
    return shown_;
}

}  // namespace engine
