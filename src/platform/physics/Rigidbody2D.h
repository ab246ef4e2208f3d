#pragma once

#include <array>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflect.h"

class b2Body;

namespace engine {

// Makes its object a moving body of the 2D physics. Dynamic bodies move by their velocity and
// are pushed by solid colliders; kinematic bodies move by their velocity (or by code setting the
// transform) and push dynamic ones but are never pushed. The physics writes the body's
// position back to the transform after each step; a transform moved by code between steps
// moves the body there. Units: world units and seconds. Rotation stays fixed.
class Rigidbody2D : public Component {
public:
    enum class BodyType { Dynamic, Kinematic };
    BodyType bodyType = BodyType::Dynamic;
    Vec2 velocity{};         // units per second; read back from the physics after each step
    float gravityScale = 0;  // times the physics world's gravity (none in a street game)

    Rigidbody2D() = default;
    // A clone (Instantiate) gets its own body when it is enabled.
    Rigidbody2D(const Rigidbody2D& o)
        : Component(o), bodyType(o.bodyType), velocity(o.velocity), gravityScale(o.gravityScale) {}

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(Fields<Rigidbody2D>& f) {
        f.Field("bodyType", &Rigidbody2D::bodyType)
            .Field("velocity", &Rigidbody2D::velocity)
            .Field("gravityScale", &Rigidbody2D::gravityScale);
    }

private:
    friend class PhysicsSystem;
    b2Body* body_ = nullptr;  // owned by the physics world
    Vec2 written_{};          // the position the physics last gave the transform
};

template <>
struct EnumNames<Rigidbody2D::BodyType> {
    static constexpr std::array<std::string_view, 2> names{"Dynamic", "Kinematic"};
};

}  // namespace engine
