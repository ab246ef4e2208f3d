/*
 * Places the HUD arrow at the canvas position of the tracked car, held to the canvas edges, and
 * tells the animator to hide it while the car is in view. It runs in LateUpdate and works the
 * position out afresh each frame.
 */
#include "street/Story_CarLocator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace {
constexpr float kCanvasWidth = 1920;  // the reference canvas the HUD is laid out on
}  // namespace

void Story_CarLocator::LateUpdate() {
    engine::GameObject* car = Car.Get();
    if (!car) {
        Story_MovingCars* traffic = Traffic.Get();
        car = traffic ? traffic->CurrentMover() : nullptr;
    }
    engine::RectTransform* arrow = Arrow.Get();
    engine::Camera* cam = _cam.Get() ? _cam.Get() : engine::Camera::main();
    engine::Animator* animator = _animator.Get();
    if (!car || !car->activeInHierarchy() || !arrow || !cam) {
        if (animator) animator->SetBool("Hide", true);
        return;
    }
    // Viewport x runs from 0 to 1 across the view, so this is measured from the canvas centre: 0.5
    // gives 0 and 1.2 gives 1344. An arrow 100 wide is then held at 910, with its edge on the
    // canvas border.
    const float a =
        cam->WorldToViewport(car->transform.position()).x * kCanvasWidth - kCanvasWidth / 2;
    const float h = arrow->sizeDelta.x / 2;
    const float low = h - kCanvasWidth / 2;
    const float high = kCanvasWidth / 2 - h;
    if (animator) animator->SetBool("Hide", a >= low && a <= high);
    const float x = std::clamp(a, low, high);
    arrow->anchoredPosition = {x, y};
    // The arrow points out of the screen, toward the car.
    engine::Vec2& scale = arrow->gameObject().transform.localScale;
    // Taking the absolute value first keeps the arrow's size and stops the sign from flipping back
    // and forth on successive frames.
    scale.x = a < 0 ? -std::abs(scale.x) : std::abs(scale.x);
}
