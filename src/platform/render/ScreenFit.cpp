/*
 * Fits a canvas whole into a window as a scale and a pixel rectangle, then converts points both
 * ways with them, flipping y.
 */
#include "platform/render/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

ScreenFit ScreenFit::Of(int windowWidth, int windowHeight, float canvasWidth, float canvasHeight) {
    ScreenFit fit;
    if (windowWidth <= 0 || windowHeight <= 0 || canvasWidth <= 0 || canvasHeight <= 0) {
        // Scale 0 marks a fit that cannot be used; WindowToCanvas tests for it before dividing.
        fit.scale = 0;
        return fit;
    }
    const float w = static_cast<float>(windowWidth);
    const float h = static_cast<float>(windowHeight);
    // The tighter axis decides: 1920x1200 gives min(1, 1.11) = 1, so a 1920x1080 viewport at y 60.
    fit.scale = std::min(w / canvasWidth, h / canvasHeight);
    // Whole pixels, so the bars have crisp edges and the two bars differ by at most one pixel.
    const float vw = std::min(w, std::round(canvasWidth * fit.scale));
    const float vh = std::min(h, std::round(canvasHeight * fit.scale));
    fit.viewport = {std::floor((w - vw) / 2), std::floor((h - vh) / 2), vw, vh};
    return fit;
}

Vec2 ScreenFit::WindowToCanvas(Vec2 p) const {
    if (scale <= 0) return {};
    // Canvas y counts up from the viewport's bottom edge, window y 1140 in that example. Points on
    // the bars land outside the canvas.
    return {(p.x - viewport.x) / scale, (viewport.y + viewport.height - p.y) / scale};
}

Vec2 ScreenFit::CanvasToWindow(Vec2 c) const {
    return {viewport.x + c.x * scale, viewport.y + viewport.height - c.y * scale};
}

}  // namespace engine
