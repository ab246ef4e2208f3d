#pragma once

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace engine {

class Canvas;
class World;

// Where UI objects are and how they stack, shared by the renderer and pointer routing.
class UiLayout {
public:
    // The canvas an object belongs to (itself or its nearest ancestor with one), or nullptr.
    static Canvas* CanvasOf(const GameObject& object);
    // The object's rectangle in its canvas's units. A screen-space canvas spans the reference
    // canvas (0,0)-(1920,1080); an object without a RectTransform fills its parent's rectangle.
    static Rect RectOf(const GameObject& object);
    // The product of the alphas of the canvas groups and of animated "alpha" properties from
    // the object up to its canvas.
    static float AlphaOf(const GameObject& object);
    // The motion of the object and its ancestors up to its canvas (their animated offset,
    // scale and turn, and their transforms' scale and turn), as a map from layout rectangles
    // to drawn ones: p -> origin + Rotate(p * scale, angle). Each object scales and turns about
    // its pivot. `includeCanvas` says whether the canvas object's own motion counts
    // (screen-space canvases) or has already moved the canvas in the world (world-space ones).
    struct Motion {
        Vec2 origin{};
        Vec2 scale{1, 1};
        float angle = 0;  // degrees, counter-clockwise
        Vec2 Apply(Vec2 p) const { return origin + Rotate(p * scale, angle); }
    };
    static Motion MotionOf(const GameObject& object, bool includeCanvas);
    // Where a screen-space object is drawn: the bounds of its rectangle moved by its motion.
    static Rect DrawnRectOf(const GameObject& object);
    // Every active object under a screen-space canvas, in drawing order: canvases by sorting
    // order, then depth-first with later siblings on top.
    static std::vector<GameObject*> ScreenObjectsInDrawOrder(World& world);
};

}  // namespace engine
