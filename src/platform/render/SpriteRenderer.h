#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

namespace engine {

// A picture in the world, placed by its object's transform (negative scale mirrors it) and
// seen through the main camera. Pictures stack by sorting layer, then by order in the layer,
// then in scene order.
class SpriteRenderer : public Component {
public:
    std::string sprite;  // asset path of a PNG or SVG under content/
    Color color{};
    int sortingLayer = 0;
    int orderInLayer = 0;
    bool flipX = false;
    bool flipY = false;
    // Size in world units; zero takes the picture's own size at `pixelsPerUnit`.
    Vec2 size{};
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
    // A strip of the same picture (ground, skyline, stars): drawn `tileCount` times, each copy
    // `tileStep` further in the object's local units.
    int tileCount = 1;
    Vec2 tileStep{};

    void Awake() override;
    void OnDestroy() override;

    // The picture's rectangle in the object's local units, given the picture's pixel size
    // (used when `size` is zero).
    Rect LocalRect(Vec2 pictureSize) const;
    // The rectangle of copy `tile` of the strip (LocalRect for the first).
    Rect LocalTile(Vec2 pictureSize, int tile) const;
    // The axis-aligned world rectangle the picture covers, animated motion included.
    Rect WorldBounds() const;
    // Inside some enabled camera's view as of this frame's check; the object's components hear
    // OnBecameVisible / OnBecameInvisible when this changes.
    bool isVisible() const { return visible_.on; }

    static void Describe(Fields<SpriteRenderer>& f) {
        f.Field("sprite", &SpriteRenderer::sprite)
            .Field("color", &SpriteRenderer::color)
            .Field("sortingLayer", &SpriteRenderer::sortingLayer)
            .Field("orderInLayer", &SpriteRenderer::orderInLayer)
            .Field("flipX", &SpriteRenderer::flipX)
            .Field("flipY", &SpriteRenderer::flipY)
            .Field("size", &SpriteRenderer::size)
            .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
            .Field("pivot", &SpriteRenderer::pivot)
            .Field("tileCount", &SpriteRenderer::tileCount)
            .Field("tileStep", &SpriteRenderer::tileStep)
            .Check([](const SpriteRenderer& s) -> FieldProblem {
                if (s.tileCount >= 1 && s.tileCount <= kMaxTiles) return {};
                return {"tileCount", "a strip has 1 to " + std::to_string(kMaxTiles) +
                                         " copies, not " + std::to_string(s.tileCount)};
            });
    }

    static constexpr int kMaxTiles = 256;

private:
    friend class VisibilitySystem;
    // A copy (Instantiate) has not been seen yet, wherever its original was.
    struct Seen {
        bool on = false;
        Seen() = default;
        Seen(const Seen&) {}
        Seen& operator=(const Seen&) { return *this; }
    };
    Seen visible_;
};

}  // namespace engine
