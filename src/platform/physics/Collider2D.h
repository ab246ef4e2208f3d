#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;

// A box-shaped area of an object for the 2D physics: solid (other bodies collide with it) or
// a trigger (overlaps are reported as OnTriggerEnter2D / OnTriggerExit2D to the components of
// both objects). `offset` and `size` are in the object's local units, so they follow its
// position and scale; rotation is ignored. A trigger pair is reported when at least one of the
// two objects carries a Rigidbody2D (on itself or an ancestor), as two bare scenery boxes
// never meet. Enter and exit are delivered after the physics step that found them; switching
// the collider off (or its object, or destroying it) reports the exit of every pair it was in.
class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vec2 offset{};
    Vec2 size{1, 1};

    Collider2D() = default;
    // A clone (Instantiate) gets its own box when it is enabled.
    Collider2D(const Collider2D& o)
        : Component(o), isTrigger(o.isTrigger), offset(o.offset), size(o.size) {}

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    // The Rigidbody2D that moves this collider (on its object or an ancestor), or nullptr.
    Rigidbody2D* attachedRigidbody() const;
    // The box in world units (position and scale of the object applied).
    Rect WorldRect() const;

    template <class S>
    static void Describe(Fields<S>& f) {
        f.Field("isTrigger", &Collider2D::isTrigger)
            .Field("offset", &Collider2D::offset)
            .Field("size", &Collider2D::size)
            .Check([](const S& c) -> FieldProblem {
                if (!(c.size.x > 0) || !(c.size.y > 0))
                    return {"size", "a collider needs a width and height above zero"};
                return {};
            });
    }

private:
    friend class PhysicsSystem;
    b2Fixture* fixture_ = nullptr;  // owned by the physics world; null while not simulated
    b2Body* ownBody_ = nullptr;     // a still body of its own when no Rigidbody2D carries it
    bool moving_ = false;           // a Rigidbody2D moves it (as of the last step)
    Vec2 builtScale_{};             // the object's scale when the fixture was built
    std::uint64_t id_ = 0;          // stable order of registration, for deterministic reports
};

// The only collider shape the game uses.
class BoxCollider2D : public Collider2D {};

}  // namespace engine
