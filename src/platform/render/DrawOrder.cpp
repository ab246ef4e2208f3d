/*
 * Gathers the world part of a frame by walking the scenes' object trees, parents before children,
 * then sorts stably so that ties keep the order of the walk. WorldAlphaOf is separate and walks
 * the other way, from an object up to its root.
 */
#include "platform/render/DrawOrder.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/engine/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"

namespace engine {
namespace {

struct Keyed {
    int layer;
    int order;
    WorldDrawItem item;
};

void Collect(GameObject& o, bool underCanvas, std::vector<Keyed>& out) {
    if (!o.activeInHierarchy()) return;
    Canvas* canvas = o.GetComponent<Canvas>();
    // A canvas below another canvas, even a disabled one, gets no item of its own. Sprites below a
    // canvas are still collected.
    if (canvas && canvas->enabled() && !underCanvas &&
        canvas->renderMode == Canvas::RenderMode::WorldSpace) {
        out.push_back({0, canvas->sortingOrder, {nullptr, canvas}});
    }
    for (SpriteRenderer* s : o.GetComponents<SpriteRenderer>()) {
        if (s->enabled()) out.push_back({s->sortingLayer, s->orderInLayer, {s, nullptr}});
    }
    for (const auto& child : o.Children()) Collect(*child, underCanvas || canvas, out);
}

}  // namespace

std::vector<WorldDrawItem> DrawOrder::WorldItems(World& world) {
    std::vector<Keyed> keyed;
    for (Scene* scene : world.Scenes()) {
        for (const auto& root : scene->Roots()) Collect(*root, false, keyed);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // Order counts only within a layer: layer 0, order 5 draws before layer 1, order -3.
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
    std::vector<WorldDrawItem> items;
    items.reserve(keyed.size());
    for (const Keyed& k : keyed) items.push_back(k.item);
    return items;
}

float DrawOrder::WorldAlphaOf(const GameObject& object) {
    float alpha = 1;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        if (const Animator* a = o->GetComponent<Animator>(); a && a->isActiveAndEnabled()) {
            // Levels without the track leave the product alone; 0.5 on both parent and object
            // gives 0.25.
            if (auto animated = a->Property("alpha")) alpha *= *animated;
        }
    }
    return alpha;
}

}  // namespace engine
