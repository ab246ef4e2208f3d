/*
 * Keeps a sprite registered for visibility checks between Awake and OnDestroy, and works out the
 * area it covers. LocalRect sizes one copy, LocalTile shifts it along the strip, and WorldBounds
 * joins the end copies and maps the result through WorldPlacement.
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

// The system's list holds plain pointers, so the renderer has to leave it before it is destroyed.
void SpriteRenderer::OnDestroy() {
    world().GetSystem<VisibilitySystem>().Remove(*this);
}

Rect SpriteRenderer::LocalRect(Vec2 pictureSize) const {
    Vec2 s = size;
    // The picture's size counts when both axes are zero: 200x100 pixels at 100 per unit gives 2x1.
    // A size with one zero axis is used as it stands.
    if (s.x == 0 && s.y == 0 && pixelsPerUnit > 0) s = pictureSize * (1 / pixelsPerUnit);
    return {-s.x * pivot.x, -s.y * pivot.y, s.x, s.y};
}

Rect SpriteRenderer::LocalTile(Vec2 pictureSize, int tile) const {
    Rect r = LocalRect(pictureSize);
    r.x += tileStep.x * static_cast<float>(tile);
    r.y += tileStep.y * static_cast<float>(tile);
    return r;
}

Rect SpriteRenderer::WorldBounds() const {
    const Vec2 picture =
        sprite.empty() ? Vec2{100, 100} : PictureSize::Find(world().contentRoot(), sprite);
    // The copies lie along a line: the first and the last bound them all.
    const Rect first = LocalRect(picture);
    // A tileCount below 1 is measured as a single copy.
    const Rect last = LocalTile(picture, std::max(1, tileCount) - 1);
    const float x = std::min(first.x, last.x), y = std::min(first.y, last.y);
    const Rect r{x, y, std::max(first.x + first.width, last.x + last.width) - x,
                 std::max(first.y + first.height, last.y + last.height) - y};
    const Placement p = WorldPlacement(gameObject());
    const Vec2 corners[] = {p.Apply({r.x, r.y}), p.Apply({r.x + r.width, r.y}),
                            p.Apply({r.x, r.y + r.height}),
                            p.Apply({r.x + r.width, r.y + r.height})};
    // Rotation or mirroring can make any corner the outermost, so all four are compared.
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
