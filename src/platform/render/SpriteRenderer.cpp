/*
 * Keeps the renderer in its world's VisibilitySystem from Awake to OnDestroy, whether enabled or
 * not, and works out the area it covers. WorldBounds feeds the size from PictureSize to LocalRect
 * and maps the result through WorldPlacement.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/render/PictureSize.h"
#include "platform/render/Placement.h"
#include "platform/render/VisibilitySystem.h"

namespace engine {

void SpriteRenderer::Awake() {
    world().GetSystem<VisibilitySystem>().Add(*this);
}

void SpriteRenderer::OnDestroy() {
    world().GetSystem<VisibilitySystem>().Remove(*this);
}

Rect SpriteRenderer::LocalRect(Vec2 pictureSize) const {
    Vec2 s = size;
    // Both sizes must be zero for this. A 200x100 picture at 100 pixels per unit becomes 2x1,
    // starting at (-1, -0.5) with a centred pivot.
    if (s.x == 0 && s.y == 0 && pixelsPerUnit > 0) s = pictureSize * (1 / pixelsPerUnit);
    return {-s.x * pivot.x, -s.y * pivot.y, s.x, s.y};
}

Rect SpriteRenderer::WorldBounds() const {
    const Vec2 picture =
        sprite.empty() ? Vec2{100, 100} : PictureSize::Find(world().contentRoot(), sprite);
    const Rect r = LocalRect(picture);
    const Placement p = WorldPlacement(gameObject());
    const Vec2 corners[] = {p.Apply({r.x, r.y}), p.Apply({r.x + r.width, r.y}),
                            p.Apply({r.x, r.y + r.height}),
                            p.Apply({r.x + r.width, r.y + r.height})};
    Vec2 lo = corners[0], hi = corners[0];
    // Rotation or a negative scale can make any corner the outermost, so all four are compared.
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
