#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"
#include "platform/render/Placement.h"

namespace engine {

// An orthographic view of the world, centred on its object's position. It always shows the
// reference canvas's shape (16:9); the window's letterbox keeps that shape on any screen.
// Screen points are reference-canvas units (1920x1080, origin bottom-left, y up), the units
// of Input::pointerPosition; viewport points run from (0,0) bottom-left to (1,1) top-right.
// The camera's own rotation and scale are ignored.
class Camera : public Component {
public:
    // Half the view's height in world units; 5.4 shows a 100-pixels-per-unit picture at its
    // pixel size on the reference canvas.
    float orthographicSize = 5.4f;
    Color backgroundColor{0, 0, 0, 1};

    void OnEnable() override;
    void OnDisable() override;

    // The enabled camera tagged "MainCamera", else the first enabled camera; nullptr if none.
    static Camera* main();
    // Every enabled camera, in the order they were enabled.
    static const std::vector<Camera*>& Enabled();

    static constexpr float kAspect = 1920.0f / 1080.0f;

    Vec2 WorldToViewport(Vec2 world) const;
    Vec2 ViewportToWorld(Vec2 viewport) const;
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    // The same points as canvas units of a screen-space canvas (which spans the screen).
    Vec2 WorldToCanvas(Vec2 world) const { return WorldToScreen(world); }
    Vec2 CanvasToWorld(Vec2 canvas) const { return ScreenToWorld(canvas); }
    // Whether a world point lies in view (edges included).
    bool IsInView(Vec2 world) const { return ViewRect().Contains(world); }
    // The view's height and width in world units.
    float ViewHeight() const { return 2 * orthographicSize; }
    float ViewWidth() const { return ViewHeight() * kAspect; }
    // The part of the world in view.
    Rect ViewRect() const;
    // Reference-canvas units per world unit.
    float PixelsPerUnit() const;
    // World units to screen units, for the renderer.
    Placement ScreenPlacement() const;

    static void Describe(Fields<Camera>& f) {
        f.Field("orthographicSize", &Camera::orthographicSize)
            .Field("backgroundColor", &Camera::backgroundColor);
    }
};

}  // namespace engine
