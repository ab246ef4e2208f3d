#pragma once

#include <functional>

#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// A figure that walks along the street by itself: MoveTo walks it to a world x (a little off,
// at a pace of its own each time) and calls back on arrival. Its animator takes bool "Walk"
// and float "Ratio" (the pace against its usual speed).
class Actor : public engine::Component {
public:
    float _speed = 1;  // units per second at ratio 1
    engine::Ref<engine::Animator> MyAnimator;

    void Awake() override;
    void Update() override;
    void MoveTo(float worldX, std::function<void()> endAction);
    // Ends the walk where it is, without the callback.
    void Stop();
    bool walking() const { return walking_; }

    static void Describe(engine::Fields<Actor>& f) {
        f.Field("_speed", &Actor::_speed).Field("MyAnimator", &Actor::MyAnimator);
    }

private:
    bool walking_ = false;
    float fromX_ = 0, toX_ = 0, elapsed_ = 0, duration_ = 0;
    std::function<void()> end_;
};
