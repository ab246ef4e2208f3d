#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

namespace engine {

// A UI picture: a sprite (asset path of a PNG or SVG under content/) tinted by `color`.
// With fillAmount below 1 only that fraction is drawn, from `fillOrigin`.
class Image : public Component {
public:
    enum class FillOrigin { Left, Right, Bottom, Top };
    std::string sprite;
    Color color{};
    float fillAmount = 1;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool raycastTarget = true;

    static void Describe(Fields<Image>& f) {
        f.Field("sprite", &Image::sprite)
            .Field("color", &Image::color)
            .Field("fillAmount", &Image::fillAmount)
            .Field("fillOrigin", &Image::fillOrigin)
            .Field("raycastTarget", &Image::raycastTarget);
    }
};

template <>
struct EnumNames<Image::FillOrigin> {
    static constexpr std::array<std::string_view, 4> names{"Left", "Right", "Bottom", "Top"};
};

}  // namespace engine
