#include "platform/render/ScreenFit.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::ScreenFit;
using engine::Vec2;

struct FitCase {
    int width, height;
    Rect viewport;
};

TEST(ScreenFit, FitsTheWholeCanvasCentredWithBars) {
    const FitCase cases[] = {
        {1920, 1080, {0, 0, 1920, 1080}},    // exact
        {1280, 720, {0, 0, 1280, 720}},      // same shape, smaller
        {2560, 1080, {320, 0, 1920, 1080}},  // too wide: bars left and right
        {1080, 1080, {0, 236, 1080, 608}},   // square: bars above and below (607.5 rounds up)
        {800, 1280, {0, 415, 800, 450}},     // portrait phone
        {1921, 1080, {0, 0, 1920, 1080}},    // one spare pixel stays a bar
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const ScreenFit fit = ScreenFit::Of(c.width, c.height);
        EXPECT_FLOAT_EQ(fit.viewport.x, c.viewport.x);
        EXPECT_FLOAT_EQ(fit.viewport.y, c.viewport.y);
        EXPECT_FLOAT_EQ(fit.viewport.width, c.viewport.width);
        EXPECT_FLOAT_EQ(fit.viewport.height, c.viewport.height);
    }
}

TEST(ScreenFit, WindowPixelsBecomeCanvasUnitsWithYUp) {
    struct Case {
        int width, height;
        Vec2 pixel;
        Vec2 canvas;
    };
    const Case cases[] = {
        {1920, 1080, {0, 0}, {0, 1080}},        // top-left pixel: canvas top-left
        {1920, 1080, {1920, 1080}, {1920, 0}},  // bottom-right
        {960, 540, {480, 270}, {960, 540}},     // half-size window, centre
        {960, 540, {96, 54}, {192, 972}},
        {2560, 1080, {320, 1080}, {0, 0}},      // pillarbox: the bar ends at canvas x 0
        {2560, 1080, {100, 540}, {-220, 540}},  // in the bar: off the canvas
        {1080, 1080, {540, 236}, {960, 1080}},  // letterbox: the top bar ends at canvas top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     std::to_string(c.pixel.x) + "," + std::to_string(c.pixel.y));
        const ScreenFit fit = ScreenFit::Of(c.width, c.height);
        const Vec2 canvas = fit.WindowToCanvas(c.pixel);
        EXPECT_NEAR(canvas.x, c.canvas.x, 1.0f);
        EXPECT_NEAR(canvas.y, c.canvas.y, 1.0f);
        const Vec2 back = fit.CanvasToWindow(canvas);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-3f);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-3f);
    }
}

TEST(ScreenFit, AnEmptyWindowMapsNothing) {
    const ScreenFit fit = ScreenFit::Of(0, 600);
    EXPECT_EQ(fit.scale, 0);
    EXPECT_EQ(fit.WindowToCanvas({10, 10}), (Vec2{0, 0}));
}

}  // namespace
