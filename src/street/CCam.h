#pragma once

#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/physics/Collider2D.h"

// A watching camera on a wall: while the player is inside its trigger it turns toward them and
// its light is on (animator bool "Active"); otherwise it turns back to where it rests.
class CCam : public engine::Component {
public:
    engine::Ref<engine::GameObject> _cam;  // the turning part
    engine::Ref<engine::Animator> _light;
    engine::Vec2 _offset{};  // added to the target's position
    float _org = 0;          // the turning part's resting local rotation, degrees

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    bool watching() const { return target_.Get() != nullptr; }

    static void Describe(engine::Fields<CCam>& f) {
        f.Field("_cam", &CCam::_cam)
            .Field("_light", &CCam::_light)
            .Field("_offset", &CCam::_offset);
    }

private:
    engine::Ref<engine::GameObject> target_;
};
