#pragma once

#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Selectable.h"

// The workplace figure's walking, left and right within [minXMove, maxXMove], by the velocity
// of its rigid body. Held while the tutorial asks (MoverInTuturial) or while it works
// (CanMove false).
class Mover : public engine::Component {
public:
    float speed = 0;  // velocity is speed × the physics step, in world units per second
    float minXMove = 0;
    float maxXMove = 0;
    engine::Ref<engine::GameObject> dialogueOrderSprite;  // the bubble, kept unmirrored

    void Awake() override;

    void MoveLeft();
    void MoveRight();
    void StopMoving();
    void SetCanMove(bool canMove);
    void SetMoverInTuturial(bool held);
    bool CanMove() const { return canMove; }
    bool MoverInTuturial() const { return moverInTuturial; }
    float MinXMove() const { return minXMove; }
    float MaxXMove() const { return maxXMove; }

    static void Describe(engine::Fields<Mover>& f) {
        f.Field("speed", &Mover::speed)
            .Field("minXMove", &Mover::minXMove)
            .Field("maxXMove", &Mover::maxXMove)
            .Field("dialogueOrderSprite", &Mover::dialogueOrderSprite)
            .Action("MoveLeft", &Mover::MoveLeft)
            .Action("MoveRight", &Mover::MoveRight)
            .Action("StopMoving", &Mover::StopMoving);
    }

private:
    void Walk(float direction);

    bool canMove = true;
    bool moverInTuturial = false;
    engine::Ref<engine::Rigidbody2D> rigidBody;
    engine::Ref<engine::Animator> animator;
};

// One of the two walk buttons: while held, it walks the figure its way every physics step,
// and stops it at the end of the walkable range until it is released.
class MoveButton : public engine::Selectable {
public:
    bool isLeft = false;
    engine::Ref<Mover> mover;
    bool isPressed = false;
    bool canMoveLeft = true;
    bool canMoveRight = true;

    void Awake() override;
    void FixedUpdate() override;
    void Click() override {}

    void OnPointerDown();
    void OnPointerUp();

    static void Describe(engine::Fields<MoveButton>& f) {
        engine::Selectable::Describe(f);
        f.Field("isLeft", &MoveButton::isLeft).Field("mover", &MoveButton::mover);
    }
};
