#pragma once

#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Collider2D.h"

// A trigger zone that holds one bool of an animator at `inside` while the player is within
// it, and at the opposite once the player has left.
class PlayerZone : public engine::Component {
public:
    engine::Ref<engine::Animator> MyAnimator;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

protected:
    PlayerZone(const char* parameter, bool inside) : parameter_(parameter), inside_(inside) {}

private:
    void Set(const engine::Collider2D& other, bool value);

    const char* parameter_;
    bool inside_;
};
