#pragma once

#include "platform/anim/AnimatedMotion.h"
#include "platform/engine/Math.h"
#include "platform/ui/Image.h"

namespace engine {

class GameObject;

// A similarity-like map from an object's local units to its parent's: scale each axis, rotate
// (degrees, counter-clockwise), then move. Like Transform, chains add rotations and multiply
// scales, so a rotated parent with unequal scales does not skew its children.
struct Placement {
    Vec2 origin{};
    Vec2 scale{1, 1};
    float angle = 0;

    Vec2 Apply(Vec2 local) const;
    // This placement after `inner`: inner's local units to this one's parent units.
    Placement Then(const Placement& inner) const;
};

// A rectangle as drawn: centre, size (positive), rotation and mirroring; y grows upwards.
struct Quad {
    Vec2 center{};
    Vec2 size{};
    float angle = 0;
    bool flipX = false;
    bool flipY = false;
};

Quad PlaceRect(const Placement& placement, const Rect& local);

// The shown part of an image filled to `amount` from `origin`: the rectangle (y up) and the
// matching fraction of the picture (0..1, rows from the top, as textures store them).
struct FillPart {
    Rect rect{};
    Rect source{0, 0, 1, 1};
};
FillPart FillOf(const Rect& rect, float amount, Image::FillOrigin origin);

// UI objects: the animated motion of the object and its ancestors up to its canvas, as a map
// from layout rectangles (canvas units) to drawn ones; each object scales about its pivot.
// `includeCanvas` says whether the canvas object's own motion counts here (screen-space
// canvases) or has already moved the canvas in the world (world-space ones).
Placement UiMotion(const GameObject& object, bool includeCanvas);

// World objects: the object's transform chain with animated motion at every level, from its
// local units to world units.
Placement WorldPlacement(const GameObject& object);

}  // namespace engine
