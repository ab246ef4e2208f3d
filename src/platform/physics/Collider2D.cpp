/*
 * Registers a collider with the PhysicsSystem while it is enabled, and answers questions about its
 * tag, its body and its world box from the object's current state. The Box2D side is built later,
 * during a physics step.
 */
#include "platform/physics/Collider2D.h"

#include <cmath>

#include "platform/engine/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

void Collider2D::OnEnable() {
    world().GetSystem<PhysicsSystem>().Add(*this);
}

void Collider2D::OnDisable() {
    world().GetSystem<PhysicsSystem>().Remove(*this);
}

void Collider2D::OnDestroy() {
    // The exits of its pairs must reach the other objects while this collider still exists.
    world().GetSystem<PhysicsSystem>().Deliver();
}

const std::string& Collider2D::tag() const {
    return gameObject().tag;
}

bool Collider2D::CompareTag(std::string_view t) const {
    return gameObject().tag == t;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // The nearest enabled body wins; a disabled one is passed over and the search goes on upwards.
    for (GameObject* o = &gameObject(); o; o = o->Parent()) {
        if (auto* rb = o->GetComponent<Rigidbody2D>(); rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

Rect Collider2D::WorldRect() const {
    const Vec2 scale = transform().lossyScale();
    const Vec2 centre = transform().position() + offset * scale;
    // A mirrored object has a negative scale, but a Rect needs positive sides: size 2 at scale -3
    // is 6 wide.
    const float w = std::abs(size.x * scale.x), h = std::abs(size.y * scale.y);
    return {centre.x - w / 2, centre.y - h / 2, w, h};
}

}  // namespace engine
