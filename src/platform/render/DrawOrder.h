#pragma once

#include <vector>

namespace engine {

class Canvas;
class GameObject;
class SpriteRenderer;
class World;

// What the world part of a frame draws, bottom first: enabled sprite renderers and world-space
// canvases of active objects, by sorting layer, then order in layer (a canvas sits in layer 0
// at its sorting order), then scene order. Screen-space canvases draw over all of it, in
// UiLayout::ScreenObjectsInDrawOrder order.
struct WorldDrawItem {
    SpriteRenderer* sprite = nullptr;  // exactly one of the two is set
    Canvas* canvas = nullptr;
};

class DrawOrder {
public:
    static std::vector<WorldDrawItem> WorldItems(World& world);
    // The product of the animated "alpha" of the object and its ancestors.
    static float WorldAlphaOf(const GameObject& object);
};

}  // namespace engine
