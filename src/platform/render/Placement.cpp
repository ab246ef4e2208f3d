/*
 * Folds a chain of objects into one map and turns local rectangles into drawn ones. UiMotion and
 * WorldPlacement both take animated values from MotionOf and combine the levels, outermost first,
 * with Placement::Then. PlaceRect carries a rectangle through such a map, while FillOf works on a
 * rectangle alone. Nothing is cached, so each call walks the parents again.
 */
#include "platform/render/Placement.h"

#include <cmath>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace engine {

Vec2 Placement::Apply(Vec2 local) const {
    return origin + Rotate(local * scale, angle);
}

// The inner origin goes through this map's scale and rotation, so the order matters. With origin
// {10, 0}, scale {2, 2} and no rotation, an inner origin of {3, 0} lands at {16, 0}.
Placement Placement::Then(const Placement& inner) const {
    return {Apply(inner.origin), scale * inner.scale, angle + inner.angle};
}

// Quad sizes stay positive, so the sign of the scale moves into the flip flags: width 4 at scale
// -2 gives width 8 with flipX set.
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
            // The rectangle has y up but the source counts rows from the top, so the lower part of
            // the picture starts at 1 - f: an amount of 0.25 shows the rows from 0.75 to 1.
            return {{r.x, r.y, r.width, r.height * f}, {0, 1 - f, 1, f}};
        case Image::FillOrigin::Top:
            return {{r.x, r.y + r.height * (1 - f), r.width, r.height * f}, {0, 0, 1, f}};
    }
    return {r, {0, 0, 1, 1}};
}

AnimatedMotion MotionOf(const GameObject& object) {
    AnimatedMotion m;
    const Animator* a = object.GetComponent<Animator>();
    // Without an active animator, or for a property it gives no value for, AnimatedMotion's
    // defaults stay.
    if (!a || !a->isActiveAndEnabled()) return m;
    if (auto v = a->Property("offsetX")) m.offset.x = *v;
    if (auto v = a->Property("offsetY")) m.offset.y = *v;
    if (auto v = a->Property("scaleX")) m.scale.x = *v;
    if (auto v = a->Property("scaleY")) m.scale.y = *v;
    if (auto v = a->Property("rotation")) m.angle = *v;
    return m;
}

Placement UiMotion(const GameObject& object, bool includeCanvas) {
    // Outermost first, so each level's motion applies to everything drawn below it.
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        const bool isCanvas = o->GetComponent<Canvas>() != nullptr;
        if (!isCanvas || includeCanvas) chain.push_back(o);
        // The nearest canvas ends the walk, so motion above a nested canvas does not count.
        if (isCanvas) break;
    }
    Placement total;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const AnimatedMotion m = MotionOf(**it);
        const RectTransform* rt = (*it)->GetComponent<RectTransform>();
        // A laid-out object also turns and scales by its transform, about its pivot.
        const Transform& t = (*it)->transform;
        const Vec2 scale = rt ? m.scale * t.localScale : m.scale;
        const float angle = rt ? m.angle + t.localRotation : m.angle;
        // Such a level maps each point to itself, so it is skipped before its rectangle is looked
        // up.
        if (m.offset == Vec2{} && scale == Vec2{1, 1} && angle == 0) continue;
        const Rect r = UiLayout::RectOf(**it);
        const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
        const Vec2 p{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
        // This origin makes the pivot land at p + offset whatever the scale and angle. For p {100,
        // 50}, scale {2, 2} and no offset or rotation it is {-100, -50}, which puts p back at
        // {100, 50}.
        total = total.Then({p + m.offset - Rotate(p * scale, angle), scale, angle});
    }
    return total;
}

// Recurses to the root, whose parent units are world units. Scale and rotation act about the
// object's own origin, with no pivot as in UiMotion.
Placement WorldPlacement(const GameObject& object) {
    const AnimatedMotion m = MotionOf(object);
    const Transform& t = object.transform;
    const Placement local{t.localPosition + m.offset, t.localScale * m.scale,
                          t.localRotation + m.angle};
    const GameObject* parent = object.Parent();
    return parent ? WorldPlacement(*parent).Then(local) : local;
}

}  // namespace engine
