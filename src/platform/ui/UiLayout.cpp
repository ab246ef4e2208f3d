/*
 * Computes rectangles, opacity, motion and stacking on demand by walking the parent chain, and
 * stores nothing between calls. RectOf gives the still layout; MotionOf builds on it to map layout
 * points to drawn ones, and DrawnRectOf joins the two. The upward walks end at the nearest canvas,
 * so a nested canvas cuts its subtree off from the alpha and motion above it.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/anim/AnimatedMotion.h"
#include "platform/anim/Animator.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {

Canvas* UiLayout::CanvasOf(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) return c;
    }
    return nullptr;
}

Rect UiLayout::RectOf(const GameObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (canvas) {
        if (canvas->renderMode == Canvas::RenderMode::ScreenSpace)
            return {0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
        // A world-space canvas puts its pivot at the origin of its own units: size 200x100 with
        // pivot (0.5, 0.5) gives the rectangle (-100, -50, 200, 100).
        const Vec2 size =
            rect ? rect->sizeDelta : Vec2{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
        const Vec2 pivot = rect ? rect->pivot : Vec2{0.5f, 0.5f};
        return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    }
    // The recursion climbs until it meets a canvas; a root without one is laid out in the
    // reference rectangle.
    const GameObject* parent = object.Parent();
    const Rect parentRect =
        parent ? RectOf(*parent) : Rect{0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    return rect ? rect->Layout(parentRect) : parentRect;
}

float UiLayout::AlphaOf(const GameObject& object) {
    float alpha = 1;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (g->enabled()) alpha *= g->alpha;
        }
        if (const Animator* a = o->GetComponent<Animator>(); a && a->isActiveAndEnabled()) {
            if (auto animated = a->Property("alpha")) alpha *= *animated;
        }
        // Tested last, so the canvas object's own group and animator still count. Groups multiply:
        // 0.5 inside 0.5 gives 0.25.
        if (o->GetComponent<Canvas>()) break;
    }
    return alpha;
}

UiLayout::Motion UiLayout::MotionOf(const GameObject& object, bool includeCanvas) {
    // Outermost first, so each level's motion applies to everything drawn below it.
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        const bool isCanvas = o->GetComponent<Canvas>() != nullptr;
        if (!isCanvas || includeCanvas) chain.push_back(o);
        if (isCanvas) break;
    }
    Motion total;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const AnimatedMotion m = engine::MotionOf(**it);
        const RectTransform* rt = (*it)->GetComponent<RectTransform>();
        // A laid-out object also turns and scales by its transform, about its pivot.
        const Transform& t = (*it)->transform;
        const Vec2 scale = rt ? m.scale * t.localScale : m.scale;
        const float angle = rt ? m.angle + t.localRotation : m.angle;
        // A level that moves nothing maps each point to itself, so it is skipped before the
        // recursive RectOf call.
        if (m.offset == Vec2{} && scale == Vec2{1, 1} && angle == 0) continue;
        const Rect r = RectOf(**it);
        const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
        const Vec2 p{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
        // This level maps q to p + offset + Rotate((q - p) * scale, angle), inside the outer
        // levels' map.
        const Motion level{p + m.offset - Rotate(p * scale, angle), scale, angle};
        // The inner level acts first, then the outer total. Without turns, an outer origin x of 10
        // with scale 2 and an inner 5 with scale 3 give 20 and 6, so x = 1 lands at 26.
        total = {total.Apply(level.origin), total.scale * level.scale, total.angle + level.angle};
    }
    return total;
}

Rect UiLayout::DrawnRectOf(const GameObject& object) {
    const Rect r = RectOf(object);
    const Motion m = MotionOf(object, true);
    const Vec2 corners[] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}),
                            m.Apply({r.x, r.y + r.height}),
                            m.Apply({r.x + r.width, r.y + r.height})};
    // A turned rectangle's extremes can be at any corner, so all four are compared. A 100x40
    // rectangle turned by 90 degrees has bounds of 40x100.
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2 c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

namespace {

// An inactive object drops its whole subtree. Parents precede their children, so a walk from the
// back, as in WidgetAt, meets children first.
void Collect(GameObject& o, std::vector<GameObject*>& out) {
    if (!o.activeInHierarchy()) return;
    out.push_back(&o);
    for (const auto& child : o.Children()) Collect(*child, out);
}

}  // namespace

std::vector<GameObject*> UiLayout::ScreenObjectsInDrawOrder(World& world) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
        // Nested canvases draw with their parent canvas.
        const GameObject* parent = c->gameObject().Parent();
        if (c->renderMode == Canvas::RenderMode::ScreenSpace && !(parent && CanvasOf(*parent)))
            canvases.push_back(c);
    }
    // The sort is stable, so canvases with equal sortingOrder keep the order in which the world
    // listed them.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    std::vector<GameObject*> out;
    for (Canvas* c : canvases) Collect(c->gameObject(), out);
    return out;
}

}  // namespace engine
