#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace engine {

// The root of a UI tree: laid out on the screen's reference canvas, or placed in the world by
// its object's transform.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpace, WorldSpace };
    RenderMode renderMode = RenderMode::ScreenSpace;
    int sortingOrder = 0;  // higher draws on top

    static constexpr float kReferenceWidth = 1920;
    static constexpr float kReferenceHeight = 1080;

    static void Describe(Fields<Canvas>& f) {
        f.Field("renderMode", &Canvas::renderMode).Field("sortingOrder", &Canvas::sortingOrder);
    }
};

template <>
struct EnumNames<Canvas::RenderMode> {
    static constexpr std::array<std::string_view, 2> names{"ScreenSpace", "WorldSpace"};
};

}  // namespace engine
