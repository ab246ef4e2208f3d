#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

namespace engine {

// A UI label. Characters are drawn strictly left to right. A label marked `persian` holds its
// text in reading order, as a person types it, and draws it shaped: each line in presentation
// forms and visual order. The shaping runs when the text is set or changed (load, SetText, a
// direct assignment seen at the next draw), never again for an unchanged text. A label not
// marked draws its text as given (the dialogue shapes its typed rows itself).
class Text : public Component {
public:
    // Turns one reading-order line into what a left-to-right label draws, into `out`.
    using Shaper = void (*)(std::string_view line, std::string& out);

    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };
    std::string text;
    std::string font;  // asset path or installed font name; empty: the game's default
    int fontSize = 40;
    float lineSpacing = 1;
    Alignment alignment = Alignment::MiddleCenter;
    bool wrap = true;  // false: lines overflow the rectangle
    // Above 0 and below fontSize: a text too long for its rectangle at fontSize is drawn at
    // the largest size down to this one at which its lines fit.
    int minFontSize = 0;
    Color color{0, 0, 0, 1};
    bool persian = false;

    void SetText(std::string value);
    void SetPersian(bool value);
    // What the label draws: `text`, shaped line by line when the label is Persian.
    const std::string& Shown() const;

    // The program's shaping, installed once by the text layer; none: Persian labels draw
    // their text as given.
    static void SetShaper(Shaper shaper);

    void Awake() override { Shown(); }

    static void Describe(Fields<Text>& f) {
        f.Field("text", &Text::text)
            .Field("persian", &Text::persian)
            .Field("font", &Text::font)
            .Field("fontSize", &Text::fontSize)
            .Field("lineSpacing", &Text::lineSpacing)
            .Field("alignment", &Text::alignment)
            .Field("wrap", &Text::wrap)
            .Field("minFontSize", &Text::minFontSize)
            .Field("color", &Text::color)
            .Check([](const Text& t) -> FieldProblem {
                if (t.fontSize > 0) return {};
                return {"fontSize", "a font size is at least 1, not " + std::to_string(t.fontSize)};
            });
    }

private:
    // The text that `shown_` was shaped from.
    mutable std::string shownFrom_;
    mutable std::string shown_;
};

template <>
struct EnumNames<Text::Alignment> {
    static constexpr std::array<std::string_view, 9> names{
        "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};

}  // namespace engine
