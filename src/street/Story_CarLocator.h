#pragma once

#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "street/Story_MovingCars.h"

// The HUD's car arrow: while a car is on the road but off screen, an arrow at the screen's
// edge shows the side it comes from (animator bool "Hide" while the car is in view). It tracks
// `Car`, or, without one, whichever car of `Traffic` is driving.
class Story_CarLocator : public engine::Component {
public:
    engine::Ref<engine::RectTransform> Arrow;
    engine::Ref<engine::GameObject> Car;
    engine::Ref<Story_MovingCars> Traffic;
    engine::Ref<engine::Camera> _cam;
    engine::Ref<engine::Animator> _animator;
    float y = 100;  // the arrow's height on the canvas

    void LateUpdate() override;

    static void Describe(engine::Fields<Story_CarLocator>& f) {
        f.Field("Arrow", &Story_CarLocator::Arrow)
            .Field("Car", &Story_CarLocator::Car)
            .Field("Traffic", &Story_CarLocator::Traffic)
            .Field("_cam", &Story_CarLocator::_cam)
            .Field("_animator", &Story_CarLocator::_animator)
            .Field("y", &Story_CarLocator::y);
    }
};
