/*
 * Registers the body with the PhysicsSystem while it is enabled; disabling destroys its Box2D
 * body.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/engine/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace engine {

void Rigidbody2D::OnEnable() {
    world().GetSystem<PhysicsSystem>().Add(*this);
}

void Rigidbody2D::OnDisable() {
    world().GetSystem<PhysicsSystem>().Remove(*this);
}

}  // namespace engine
