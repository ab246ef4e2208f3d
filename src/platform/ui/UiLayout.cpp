/*
 * Answers layout questions by walking the object tree: upwards for the canvas, rectangle and alpha
 * of one object, downwards for the drawing order. Nothing is cached, so each call reflects the
 * current tree and costs a fresh walk.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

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
        // A screen-space canvas ignores its own RectTransform and its parents.
        if (canvas->renderMode == Canvas::RenderMode::ScreenSpace)
            return {0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
        const Vec2 size = rect ? rect->sizeDelta : Vec2{Canvas::kReferenceWidth,
                                                        Canvas::kReferenceHeight};
        const Vec2 pivot = rect ? rect->pivot : Vec2{0.5f, 0.5f};
        // Puts the pivot at the origin: a 200x100 canvas with a centred pivot becomes {-100, -50,
        // 200, 100}.
        return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    }
    const GameObject* parent = object.Parent();
    // The recursion ends at the nearest canvas or, without one, at the root, which is laid out in
    // the reference rectangle.
    const Rect parentRect = parent ? RectOf(*parent)
                                   : Rect{0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    return rect ? rect->Layout(parentRect) : parentRect;
}

float UiLayout::AlphaOf(const GameObject& object) {
    float alpha = 1;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            // Groups multiply: 0.5 inside 0.5 leaves 0.25. A disabled group counts as 1.
            if (g->enabled()) alpha *= g->alpha;
        }
        if (const Animator* a = o->GetComponent<Animator>(); a && a->isActiveAndEnabled()) {
            if (auto animated = a->Property("alpha")) alpha *= *animated;
        }
        // Tested last, so the canvas's own groups and animator still count.
        if (o->GetComponent<Canvas>()) break;
    }
    return alpha;
}

namespace {

void Collect(GameObject& o, std::vector<GameObject*>& out) {
    // Leaves out the whole subtree, as children of an inactive object are inactive too.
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
        // Collect reaches a nested canvas through its parent, so listing it here would add its
        // objects twice. Its own sortingOrder has no effect on this list.
        if (c->renderMode == Canvas::RenderMode::ScreenSpace && !(parent && CanvasOf(*parent)))
            canvases.push_back(c);
    }
    // Stable, so canvases with equal sortingOrder keep the order in which the world returned them.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    std::vector<GameObject*> out;
    for (Canvas* c : canvases) Collect(c->gameObject(), out);
    return out;
}

}  // namespace engine
