/*
 * Converts points between world, viewport and screen units, with ViewRect, built from the object's
 * position and orthographicSize, as the common base. Screen conversions pass through viewport
 * fractions. Enabled cameras share one process-wide list, which OnEnable and OnDisable maintain
 * and main() searches.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace engine {
namespace {

// Each camera removes itself when disabled, so a world that is torn down leaves none behind.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

const std::vector<Camera*>& Camera::Enabled() {
    return EnabledCameras();
}

void Camera::OnEnable() {
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
    std::erase(EnabledCameras(), this);
}

Camera* Camera::main() {
    for (Camera* c : Enabled()) {
        if (c->gameObject().tag == "MainCamera") return c;
    }
    return Enabled().empty() ? nullptr : Enabled().front();
}

Vec2 Camera::WorldToViewport(Vec2 world) const {
    const Rect view = ViewRect();
    // An orthographicSize of zero or less gives an empty view, which would otherwise divide by
    // zero here.
    if (view.width <= 0 || view.height <= 0) return {};
    return {(world.x - view.x) / view.width, (world.y - view.y) / view.height};
}

Vec2 Camera::ViewportToWorld(Vec2 viewport) const {
    const Rect view = ViewRect();
    return {view.x + viewport.x * view.width, view.y + viewport.y * view.height};
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    const Vec2 v = WorldToViewport(world);
    return {v.x * Canvas::kReferenceWidth, v.y * Canvas::kReferenceHeight};
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
    return ViewportToWorld(
        {screen.x / Canvas::kReferenceWidth, screen.y / Canvas::kReferenceHeight});
}

Rect Camera::ViewRect() const {
    const Vec2 c = transform().position();
    const float h = 2 * orthographicSize;
    const float w = h * kAspect;
    // With orthographicSize 5.4 and the object at (0,0) this is {-9.6, -5.4, 19.2, 10.8}.
    return {c.x - w / 2, c.y - h / 2, w, h};
}

float Camera::PixelsPerUnit() const {
    return orthographicSize > 0 ? Canvas::kReferenceHeight / (2 * orthographicSize) : 0;
}

Placement Camera::ScreenPlacement() const {
    const float s = PixelsPerUnit();
    // One scale serves both axes because the view has the canvas's shape. At size 5.4 it is 100,
    // so a camera at (1,0) puts the world's origin at screen x 860.
    return {WorldToScreen({0, 0}), {s, s}, 0};
}

}  // namespace engine
