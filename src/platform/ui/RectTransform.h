#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

namespace engine {

// Layout of a UI object inside its parent's rectangle, on the 1920x1080 reference canvas
// (y grows upwards, as in the world). Anchors and pivot are fractions of the parent's size.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // The rectangle in canvas units, given the parent's.
    Rect Layout(const Rect& parent) const;
    // The anchored position that puts the pivot at `point` (canvas units) inside `parent`.
    Vec2 AnchoredPositionFor(Vec2 point, const Rect& parent) const;

    static void Describe(Fields<RectTransform>& f) {
        f.Field("anchorMin", &RectTransform::anchorMin)
            .Field("anchorMax", &RectTransform::anchorMax)
            .Field("pivot", &RectTransform::pivot)
            .Field("anchoredPosition", &RectTransform::anchoredPosition)
            .Field("sizeDelta", &RectTransform::sizeDelta);
    }
};

}  // namespace engine
