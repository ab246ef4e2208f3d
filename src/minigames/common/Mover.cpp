/*
 * Turns held walk buttons into velocity on the figure's rigid body. MoveButton records press and
 * release, and its FixedUpdate compares the figure's x with the range before calling MoveLeft or
 * MoveRight. Both end in Walk, which ignores the call while either hold flag is set but does not
 * check the range itself.
 */
#include "minigames/common/Mover.h"

#include "platform/engine/Time.h"

void Mover::Awake() {
    rigidBody = GetComponent<engine::Rigidbody2D>();
    engine::Animator* inChildren = nullptr;
    for (const auto& child : gameObject().Children()) {
        if ((inChildren = child->GetComponentInChildren<engine::Animator>(true))) break;
    }
    animator = inChildren ? inChildren : GetComponent<engine::Animator>();
}

void Mover::Walk(float direction) {
    if (!canMove || moverInTuturial) return;
    // The vertical velocity is kept. With speed 200 and a step of 0.02, walking left gives -4
    // horizontally.
    if (rigidBody) {
        rigidBody->velocity = {direction * speed * engine::Time::fixedDeltaTime(),
                               rigidBody->velocity.y};
    }
    transform().localScale = {direction, 1};
    // The bubble takes the figure's sign, so under a mirrored parent -1 × -1 = 1 keeps it
    // readable.
    if (dialogueOrderSprite) dialogueOrderSprite->transform.localScale = {direction, 1.6f};
    if (animator) animator->SetBool("Move", true);
}

void Mover::MoveLeft() {
    Walk(-1);
}

void Mover::MoveRight() {
    Walk(1);
}

void Mover::StopMoving() {
    if (rigidBody) rigidBody->velocity = {};
    if (animator) animator->SetBool("Move", false);
}

void Mover::SetCanMove(bool value) {
    canMove = value;
    if (!value) StopMoving();
}

void Mover::SetMoverInTuturial(bool held) {
    moverInTuturial = held;
    if (held) StopMoving();
}

void MoveButton::Awake() {
    Selectable::Awake();
    pressed.Add(*this, [this] { OnPointerDown(); });
    released.Add(*this, [this] { OnPointerUp(); });
}

void MoveButton::OnPointerDown() {
    isPressed = true;
}

void MoveButton::OnPointerUp() {
    isPressed = false;
    canMoveLeft = canMoveRight = true;
    if (mover) mover->StopMoving();
}

void MoveButton::FixedUpdate() {
    if (!isPressed || !mover) return;
    const float x = mover->transform().position().x;
    // Only the left way is blocked here: a right button at this edge still walks, as MoveRight
    // follows StopMoving in the same step.
    if (x <= mover->MinXMove()) {
        mover->StopMoving();
        canMoveLeft = false;
    } else if (x >= mover->MaxXMove()) {
        mover->StopMoving();
        canMoveRight = false;
    }
    if (isLeft && canMoveLeft) mover->MoveLeft();
    if (!isLeft && canMoveRight) mover->MoveRight();
}
