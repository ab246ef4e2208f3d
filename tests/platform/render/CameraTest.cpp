/*
 * Checks the camera's conversions between world, viewport, screen and canvas coordinates, the
 * choice of main camera and the edges of the view. Each test loads cameras from JSON into its own
 * TestWorld and asks the static Camera::main() for the current one. Conversions are checked
 * against worked values and then reversed, so an error in either direction shows.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/ui/RectTransform.h"

namespace {

using engine::Camera;
using engine::Vec2;
using nlohmann::json;

// The size is half the visible height: 5 gives a view 10 units tall.
json CameraObject(const std::string& name, Vec2 at, float size, const std::string& tag = "") {
    return {{"name", name},
            {"tag", tag},
            {"transform", {{"position", {at.x, at.y}}}},
            {"components", {{{"type", "Camera"}, {"orthographicSize", size}}}}};
}

TEST(Camera, ConvertsBetweenWorldViewportAndScreen) {
    TestWorld w;
    ASSERT_TRUE(w.LoadJson({{"objects", {CameraObject("Main", {10, 2}, 5, "MainCamera")}}}));
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // 10 units tall, 16:9 wide: x 1.111..18.888, y -3..7; 108 canvas units per world unit.
    struct Case {
        Vec2 world, viewport, screen;
    };
    const float halfWidth = 5 * Camera::kAspect;
    // One unit right and half a unit up from the centre is 108 and 54 on screen, giving (1068,
    // 594). The last point lies outside the view and shows that results are not clamped: its
    // viewport y is 0.5 - 22/10 = -1.7.
    const Case cases[] = {
        {{10, 2}, {0.5f, 0.5f}, {960, 540}},
        {{10 - halfWidth, -3}, {0, 0}, {0, 0}},
        {{10 + halfWidth, 7}, {1, 1}, {1920, 1080}},
        {{11, 2.5f}, {0.5f + 1 / (2 * halfWidth), 0.55f}, {1068, 594}},
        {{30, -20}, {0.5f + 20 / (2 * halfWidth), -1.7f}, {960 + 20 * 108, 540 - 22 * 108}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.world.x) + "," + std::to_string(c.world.y));
        const Vec2 v = cam->WorldToViewport(c.world);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-4f);
        EXPECT_NEAR(v.y, c.viewport.y, 1e-4f);
        const Vec2 s = cam->WorldToScreen(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-2f);
        // The inverses take the computed results, so this is a true round trip.
        const Vec2 back = cam->ScreenToWorld(s);
        EXPECT_NEAR(back.x, c.world.x, 1e-3f);
        EXPECT_NEAR(back.y, c.world.y, 1e-3f);
        const Vec2 fromViewport = cam->ViewportToWorld(v);
        EXPECT_NEAR(fromViewport.x, c.world.x, 1e-3f);
    }
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 108);
}

// Side comes first in the scene, so the tag outranks scene order. With Main disabled an untagged
// camera stands in, and with neither usable the result is null. The inner block destroys the
// world, after which main() must not return a camera that is gone.
TEST(Camera, MainIsTheTaggedEnabledCameraAndGoesWithItsWorld) {
    {
        TestWorld w;
        EXPECT_EQ(Camera::main(), nullptr);
        ASSERT_TRUE(w.LoadJson(
            {{"objects",
              {CameraObject("Side", {0, 0}, 3), CameraObject("Main", {0, 0}, 5, "MainCamera")}}}));
        EXPECT_EQ(&Camera::main()->gameObject(), w.Find("Main"));
        w.Get<Camera>("Main")->SetEnabled(false);
        EXPECT_EQ(&Camera::main()->gameObject(), w.Find("Side"));
        w.Find("Side")->SetActive(false);
        EXPECT_EQ(Camera::main(), nullptr);
        w.Get<Camera>("Main")->SetEnabled(true);
        ASSERT_NE(Camera::main(), nullptr);
    }
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace

namespace {

TEST(Camera, ViewEdgesAndCanvasPlacement) {
    TestWorld w;
    ASSERT_TRUE(w.LoadJson({{"objects", {CameraObject("Main", {0, 0}, 5, "MainCamera")}}}));
    const Camera* cam = Camera::main();
    const float half = 5 * Camera::kAspect;
    EXPECT_FLOAT_EQ(cam->ViewWidth(), 2 * half);
    // The edges count as inside, so the exact corners pass and a point 0.01 beyond fails.
    EXPECT_TRUE(cam->IsInView({half, 5}));
    EXPECT_TRUE(cam->IsInView({-half, -5}));
    EXPECT_FALSE(cam->IsInView({half + 0.01f, 0}));
    EXPECT_FALSE(cam->IsInView({0, -5.01f}));
    // A marker anchored to the bottom-left corner of a 400x200 panel at (100, 100) lands on
    // the canvas point of a world position.
    engine::RectTransform marker;
    marker.anchorMin = marker.anchorMax = {0, 0};
    const Vec2 canvas = cam->WorldToCanvas({1, 1});
    // AnchoredPositionFor and Layout must be given the same parent rectangle, since one undoes the
    // other: the marker's centre has to land back on the canvas point.
    const Vec2 anchored = marker.AnchoredPositionFor(canvas, {100, 100, 400, 200});
    marker.anchoredPosition = anchored;
    const engine::Rect placed = marker.Layout({100, 100, 400, 200});
    EXPECT_NEAR(placed.x + placed.width / 2, canvas.x, 1e-3f);
    EXPECT_NEAR(placed.y + placed.height / 2, canvas.y, 1e-3f);
    const Vec2 back = cam->CanvasToWorld(canvas);
    EXPECT_NEAR(back.x, 1, 1e-4f);
}

}  // namespace
