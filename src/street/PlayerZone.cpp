/*
 * Writes one animator bool when the player enters or leaves; other colliders and a missing
 * animator change nothing.
 */
#include "street/PlayerZone.h"

#include "platform/engine/GameObject.h"

void PlayerZone::OnTriggerEnter2D(engine::Collider2D& other) {
    Set(other, inside_);
}

void PlayerZone::OnTriggerExit2D(engine::Collider2D& other) {
    Set(other, !inside_);
}

void PlayerZone::Set(const engine::Collider2D& other, bool value) {
    engine::Animator* animator = MyAnimator.Get();
    if (animator && other.tag() == "Player") animator->SetBool(parameter_, value);
}
