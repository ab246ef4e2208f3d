#pragma once

#include "platform/engine/Math.h"

namespace engine {

// Where the reference canvas lands in a window: scaled to fit whole, centred, with black bars
// on the two sides that are too long. Window pixels have y growing downwards; canvas units
// have y growing upwards.
struct ScreenFit {
    float scale = 1;
    Rect viewport{};  // in window pixels, whole pixels

    static ScreenFit Of(int windowWidth, int windowHeight, float canvasWidth = 1920,
                        float canvasHeight = 1080);

    Vec2 WindowToCanvas(Vec2 windowPixel) const;
    Vec2 CanvasToWindow(Vec2 canvas) const;
};

}  // namespace engine
