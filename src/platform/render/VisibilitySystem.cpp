/*
 * Turns overlap tests into enter and leave events. Run collects the view rectangles once, compares
 * each registered renderer's bounds with them, and calls the hooks only where the result differs
 * from the flag kept in the renderer. Add and Remove maintain a list of raw pointers, so a
 * renderer must be removed before it dies.
 */
#include "platform/render/VisibilitySystem.h"

#include <algorithm>

#include "platform/engine/Ref.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {
namespace {

// Touching edges count: with equal y ranges, rectangles 10 wide at x 0 and x 10 overlap, since 10
// <= 10.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
           b.y <= a.y + a.height;
}

}  // namespace

void VisibilitySystem::Add(SpriteRenderer& r) {
    renderers_.push_back(&r);
}

void VisibilitySystem::Remove(SpriteRenderer& r) {
    std::erase(renderers_, &r);
}

void VisibilitySystem::Run(Phase phase, World&) {
    if (phase != Phase::Render || renderers_.empty()) return;
    std::vector<Rect> views;
    for (const Camera* c : Camera::Enabled()) views.push_back(c->ViewRect());
    // The hooks may destroy, create or move anything; work from links.
    std::vector<Ref<SpriteRenderer>> renderers(renderers_.begin(), renderers_.end());
    for (const Ref<SpriteRenderer>& ref : renderers) {
        SpriteRenderer* r = ref.Get();
        if (!r || r->IsDestroyed()) continue;
        bool visible = false;
        if (r->isActiveAndEnabled()) {
            const Rect bounds = r->WorldBounds();
            visible = std::any_of(views.begin(), views.end(),
                                  [&](const Rect& v) { return Overlap(v, bounds); });
        }
        if (visible == r->visible_.on) continue;
        // Stored before the hooks run, because one of them may destroy the renderer and r must not
        // be used after that.
        r->visible_.on = visible;
        std::vector<Ref<Component>> listeners;
        for (const auto& c : r->gameObject().Components()) listeners.emplace_back(c.get());
        for (const Ref<Component>& l : listeners) {
            Component* c = l.Get();
            if (!c || c->IsDestroyed()) continue;
            if (visible)
                c->OnBecameVisible();
            else
                c->OnBecameInvisible();
        }
    }
}

}  // namespace engine
