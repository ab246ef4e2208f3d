#pragma once

#include "platform/engine/Math.h"

namespace engine {

class GameObject;

// Position, rotation about the screen axis (degrees, counter-clockwise) and scale of an object,
// relative to its parent. A negative scale component flips the object on that axis.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec2 localPosition{};
    float localRotation = 0;
    Vec2 localScale{1, 1};

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    Vec2 position() const;  // world position
    void SetPosition(Vec2 world);
    float rotation() const;  // world rotation in degrees
    Vec2 lossyScale() const;

    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;

private:
    friend class GameObject;
    GameObject* owner_;
};

}  // namespace engine
