#include "platform/render/Placement.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/UiLayout.h"

namespace engine {

Vec2 Placement::Apply(Vec2 local) const {
    return origin + Rotate(local * scale, angle);
}

Placement Placement::Then(const Placement& inner) const {
    return {Apply(inner.origin), scale * inner.scale, angle + inner.angle};
}

Quad PlaceRect(const Placement& p, const Rect& local) {
    const Vec2 center{local.x + local.width / 2, local.y + local.height / 2};
    Quad q;
    q.center = p.Apply(center);
    q.size = {std::fabs(local.width * p.scale.x), std::fabs(local.height * p.scale.y)};
    q.angle = p.angle;
    q.flipX = p.scale.x < 0;
    q.flipY = p.scale.y < 0;
    return q;
}

FillPart FillOf(const Rect& r, float amount, Image::FillOrigin origin) {
    const float f = Clamp01(amount);
    switch (origin) {
        case Image::FillOrigin::Left:
            return {{r.x, r.y, r.width * f, r.height}, {0, 0, f, 1}};
        case Image::FillOrigin::Right:
            return {{r.x + r.width * (1 - f), r.y, r.width * f, r.height}, {1 - f, 0, f, 1}};
        case Image::FillOrigin::Bottom:
            return {{r.x, r.y, r.width, r.height * f}, {0, 1 - f, 1, f}};
        case Image::FillOrigin::Top:
            return {{r.x, r.y + r.height * (1 - f), r.width, r.height * f}, {0, 0, 1, f}};
    }
    return {r, {0, 0, 1, 1}};
}

Placement UiMotion(const GameObject& object, bool includeCanvas) {
    const UiLayout::Motion m = UiLayout::MotionOf(object, includeCanvas);
    return {m.origin, m.scale, m.angle};
}

Placement WorldPlacement(const GameObject& object) {
    const AnimatedMotion m = MotionOf(object);
    const Transform& t = object.transform;
    const Placement local{t.localPosition + m.offset, t.localScale * m.scale,
                          t.localRotation + m.angle};
    const GameObject* parent = object.Parent();
    return parent ? WorldPlacement(*parent).Then(local) : local;
}

}  // namespace engine
