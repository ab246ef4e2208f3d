#include "platform/render/SpriteRenderer.h"

namespace engine {

Rect SpriteRenderer::LocalRect(Vec2 pictureSize) const {
    Vec2 s = size;
    if (s.x == 0 && s.y == 0 && pixelsPerUnit > 0) s = pictureSize * (1 / pixelsPerUnit);
    return {-s.x * pivot.x, -s.y * pivot.y, s.x, s.y};
}

}  // namespace engine
