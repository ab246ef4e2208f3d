#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

namespace engine {

// A UI label. Characters are drawn strictly left to right as given: Persian arrives here
// already shaped and in visual order.
class Text : public Component {
public:
    enum class Alignment {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight,
    };
    std::string text;
    std::string font;  // asset path or installed font name; empty: the game's default
    int fontSize = 40;
    float lineSpacing = 1;
    Alignment alignment = Alignment::MiddleCenter;
    bool wrap = true;  // false: lines overflow the rectangle
    Color color{0, 0, 0, 1};

    static void Describe(Fields<Text>& f) {
        f.Field("text", &Text::text)
            .Field("font", &Text::font)
            .Field("fontSize", &Text::fontSize)
            .Field("lineSpacing", &Text::lineSpacing)
            .Field("alignment", &Text::alignment)
            .Field("wrap", &Text::wrap)
            .Field("color", &Text::color);
    }
};

template <>
struct EnumNames<Text::Alignment> {
    static constexpr std::array<std::string_view, 9> names{
        "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
};

}  // namespace engine
