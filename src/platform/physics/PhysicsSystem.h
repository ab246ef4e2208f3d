#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/System.h"

class b2World;

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

// The world's 2D physics on Box2D, run in the frame's fixed step. Each step it brings bodies
// and boxes to their objects' transforms, steps Box2D, writes moving bodies back, then finds
// the trigger pairs that began or ended overlapping and delivers those reports. Reports are
// buffered and delivered one at a time after the step, so a callback may switch off, create or
// destroy anything: a collider switched off meanwhile has its pending enters dropped and
// exits queued for the pairs already announced.
class PhysicsSystem : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void Run(Phase phase, World& world) override;
    // One step of `seconds` (the frame calls it per fixed step).
    void Step(float seconds);

    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);
    // Delivers the reports waiting (a collider about to be freed says goodbye this way).
    void Deliver();

    Vec2 gravity{};

    // For the authoring overlay: every simulated collider's world box.
    struct Outline {
        Rect rect;
        bool trigger;
    };
    std::vector<Outline> Outlines() const;
    std::size_t ColliderCount() const { return colliders_.size(); }

private:
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    struct Pair {
        Ref<Collider2D> a, b;
        bool announced = false;
    };
    struct Report {
        PairKey key;
        bool enter;
        Ref<Collider2D> a, b;
    };

    void Sync(Collider2D& c);
    void BuildFixture(Collider2D& c);
    void DropFixture(Collider2D& c);
    void FindPairs();
    static void Tell(Collider2D& self, Collider2D& other, bool enter);

    std::unique_ptr<b2World> world_;
    std::vector<Collider2D*> colliders_;                                // registration order
    std::vector<Rigidbody2D*> bodies_;                                  // the enabled ones
    std::unordered_map<const GameObject*, Rigidbody2D*> bodyByObject_;  // rebuilt every step
    std::map<PairKey, Pair> pairs_;
    std::deque<Report> reports_;
    std::uint64_t nextId_ = 1;
    bool delivering_ = false;
};

}  // namespace engine
