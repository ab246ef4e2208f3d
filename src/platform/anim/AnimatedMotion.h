#pragma once

#include "platform/engine/Math.h"

namespace engine {

class GameObject;

// What the animator of one object adds to its drawing (the offsetX/offsetY/scaleX/scaleY
// tracks of its current state); none when it has no active animator or no such tracks.
struct AnimatedMotion {
    Vec2 offset{};
    Vec2 scale{1, 1};
    float angle = 0;  // degrees, counter-clockwise; world objects only
};
AnimatedMotion MotionOf(const GameObject& object);

}  // namespace engine
