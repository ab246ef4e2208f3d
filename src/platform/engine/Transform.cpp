/*
 * Derives world position, rotation and scale by recursing up the parent chain at each call.
 * Nothing is cached, so a changed parent shows in the next read.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_->Parent();
    return p ? &p->transform : nullptr;
}

Vec2 Transform::TransformPoint(Vec2 local) const {
    return position() + Rotate(local * lossyScale(), rotation());
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
    // Undoes TransformPoint in reverse order: translation, then rotation, then scale.
    Vec2 d = Rotate(world - position(), -rotation());
    Vec2 s = lossyScale();
    // An axis scaled to 0 has no inverse; it yields 0 instead of dividing by zero.
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0};
}

Vec2 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec2 world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() + localRotation : localRotation;
}

Vec2 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale : localScale;
}

}  // namespace engine
