/*
 * Keeps a Box2D world in step with the engine's bodies and colliders and turns overlaps into enter
 * and exit calls. Registering a collider only lists it; its fixture is built by Sync in the next
 * step. Within a step the order matters: transforms go in, Box2D moves, positions come out, and
 * only then does FindPairs compare the overlaps with pairs_ and queue the differences for Deliver.
 * Box2D objects belong to world_, so a component's pointer to one is cleared whenever that object
 * is destroyed.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/engine/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Solver passes per step: more of them resolve contacts more exactly but cost more time.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Boxes thinner than this (a scale of zero) are not simulated.
constexpr float kThinnest = 1e-4f;

b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

}  // namespace

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<b2World>(b2Vec2(0, 0))) {}

PhysicsSystem::~PhysicsSystem() {
    // Components outliving the system (a world torn down) must not touch freed Box2D memory.
    for (Collider2D* c : colliders_) {
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
    }
    for (Rigidbody2D* b : bodies_) b->body_ = nullptr;
}

void PhysicsSystem::Run(Phase phase, World& world) {
    if (phase == Phase::FixedStep) Step(world.clock().fixedDeltaTime);
}

void PhysicsSystem::Add(Collider2D& c) {
    if (std::find(colliders_.begin(), colliders_.end(), &c) != colliders_.end()) return;
    // A collider that is enabled again gets a new id, so a report still queued under its old key
    // cannot be taken for one of its new pairs.
    c.id_ = nextId_++;
    colliders_.push_back(&c);
}

void PhysicsSystem::Remove(Collider2D& c) {
    const auto it = std::find(colliders_.begin(), colliders_.end(), &c);
    if (it == colliders_.end()) return;
    colliders_.erase(it);
    // The fixture goes before its body, because Box2D frees a body's fixtures along with it and
    // fixture_ would be left dangling.
    DropFixture(c);
    if (c.ownBody_) {
        world_->DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    }
    // Exits are only queued here; the next Deliver hands them out. The pairs leave the map now, so
    // FindPairs will not report the same exit again.
    for (auto p = pairs_.begin(); p != pairs_.end();) {
        if (p->first.first != c.id_ && p->first.second != c.id_) {
            ++p;
            continue;
        }
        // A pending enter of this pair is dropped: Deliver finds no pair for it.
        if (p->second.announced) reports_.push_back({p->first, false, p->second.a, p->second.b});
        p = pairs_.erase(p);
    }
}

void PhysicsSystem::Add(Rigidbody2D& rb) {
    if (rb.body_) return;
    b2BodyDef def;
    def.type = rb.bodyType == Rigidbody2D::BodyType::Dynamic ? b2_dynamicBody : b2_kinematicBody;
    def.position = ToB2(rb.transform().position());
    def.fixedRotation = true;
    def.linearVelocity = ToB2(rb.velocity);
    def.gravityScale = rb.gravityScale;
    rb.body_ = world_->CreateBody(&def);
    // Recording the starting position keeps the first step from taking it for a move made by code.
    rb.written_ = rb.transform().position();
    bodies_.push_back(&rb);
}

void PhysicsSystem::Remove(Rigidbody2D& rb) {
    if (!rb.body_) return;
    // Colliders on this body lose their fixtures first, since destroying the body would free them
    // behind the colliders' backs. They stay registered, and the next Sync gives them a still body
    // of their own.
    for (Collider2D* c : colliders_) {
        if (c->fixture_ && c->fixture_->GetBody() == rb.body_) DropFixture(*c);
    }
    world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
    std::erase(bodies_, &rb);
}

void PhysicsSystem::DropFixture(Collider2D& c) {
    if (!c.fixture_) return;
    c.fixture_->GetBody()->DestroyFixture(c.fixture_);
    c.fixture_ = nullptr;
}

void PhysicsSystem::BuildFixture(Collider2D& c) {
    DropFixture(c);
    const Vec2 scale = c.transform().lossyScale();
    c.builtScale_ = scale;
    const float hw = std::abs(c.size.x * scale.x) / 2, hh = std::abs(c.size.y * scale.y) / 2;
    // With fixture_ left null, Sync tries again on every step, so the box appears once its scale
    // has grown.
    if (hw < kThinnest || hh < kThinnest) return;
    // Only a body on the collider's own object carries its fixture. Under an ancestor's body the
    // collider keeps a static body of its own, which Sync moves along.
    Rigidbody2D* rb = c.GetComponent<Rigidbody2D>();
    b2Body* body = rb && rb->body_ ? rb->body_ : c.ownBody_;
    if (body == c.ownBody_ && !body) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(c.transform().position());
        body = c.ownBody_ = world_->CreateBody(&def);
    }
    // The object has gained a Rigidbody2D since the last build, so the still body is no longer
    // needed. Its fixture was already dropped at the top.
    if (body != c.ownBody_ && c.ownBody_) {
        world_->DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    }
    b2PolygonShape box;
    // SetAsBox takes half sizes: a collider of size 2 by 1 at scale 3 by 1 passes 3 and 0.5.
    box.SetAsBox(hw, hh, ToB2(c.offset * scale), 0);
    b2FixtureDef def;
    def.shape = &box;
    def.isSensor = c.isTrigger;
    def.density = 1;
    def.friction = 0;
    // The way back from a fixture to its collider; ColliderOf reads it when FindPairs gets
    // fixtures from a query.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    c.fixture_ = body->CreateFixture(&def);
}

void PhysicsSystem::Sync(Collider2D& c) {
    // The bodies by object, found once a step: looking a collider's body up by its components
    // and its parents' would cost more than the rest of the step for a street of still boxes.
    const auto bodyOf = [&](const GameObject* o) -> Rigidbody2D* {
        const auto it = bodyByObject_.find(o);
        return it == bodyByObject_.end() ? nullptr : it->second;
    };
    Rigidbody2D* own = bodyOf(&c.gameObject());
    b2Body* wanted = own && own->body_ ? own->body_ : c.ownBody_;
    // A fixture cannot change its body, and its shape has the scale baked in, so a change of
    // either means building it anew.
    const bool rebuild = !c.fixture_ || c.fixture_->GetBody() != wanted || !wanted ||
                         !(c.transform().lossyScale() == c.builtScale_);
    if (rebuild) BuildFixture(c);
    c.moving_ = false;
    if (!bodyByObject_.empty()) {
        // Moving means a registered body on the object or any ancestor, so a child's trigger under
        // a moving parent counts although its own Box2D body is static.
        for (const GameObject* o = &c.gameObject(); o && !c.moving_; o = o->Parent())
            c.moving_ = bodyOf(o) != nullptr;
    }
    if (c.ownBody_) {
        const Vec2 at = c.transform().position();
        // The simulation does not move a static body, so it has to be placed by hand. Boxes that
        // have not moved skip the call and its broad-phase update.
        if (!(FromB2(c.ownBody_->GetPosition()) == at)) c.ownBody_->SetTransform(ToB2(at), 0);
    }
}

void PhysicsSystem::Step(float seconds) {
    world_->SetGravity(ToB2(gravity));
    for (Rigidbody2D* rb : bodies_) {
        const Vec2 at = rb->transform().position();
        // A transform that differs from what the last step wrote was moved by other code, and the
        // body jumps there. Otherwise the body keeps Box2D's own position.
        if (!(at == rb->written_)) rb->body_->SetTransform(ToB2(at), 0);
        rb->body_->SetLinearVelocity(ToB2(rb->velocity));
        rb->body_->SetGravityScale(rb->gravityScale);
        // Box2D skips sleeping bodies, and a change of gravity alone does not wake one.
        rb->body_->SetAwake(true);
    }
    bodyByObject_.clear();
    // Must be filled before the Sync calls, which find every body through this map.
    for (Rigidbody2D* rb : bodies_) bodyByObject_.emplace(&rb->gameObject(), rb);
    for (Collider2D* c : colliders_) Sync(*c);
    world_->Step(seconds, kVelocityIterations, kPositionIterations);
    for (Rigidbody2D* rb : bodies_) {
        const Vec2 at = FromB2(rb->body_->GetPosition());
        rb->transform().SetPosition(at);
        // Read back rather than copied from `at`: going through a parent's transform may round the
        // value, and the next step would take the difference for a move.
        rb->written_ = rb->transform().position();
        rb->velocity = FromB2(rb->body_->GetLinearVelocity());
    }
    FindPairs();
    Deliver();
}

void PhysicsSystem::FindPairs() {
    // A pair needs a trigger on one side and a moving collider on one side, so it is found
    // from the moving side: a still trigger is never looked up, and a crowd of still triggers
    // over each other costs nothing until something moves into it.
    std::map<PairKey, std::pair<Collider2D*, Collider2D*>> touching;
    struct Query : b2QueryCallback {
        const b2Fixture* self;
        std::vector<b2Fixture*>* found;
        bool ReportFixture(b2Fixture* f) override {
            if (f != self) found->push_back(f);
            return true;
        }
    };
    std::vector<b2Fixture*> found;
    for (Collider2D* m : colliders_) {
        if (!m->moving_ || !m->fixture_) continue;
        found.clear();
        Query q;
        q.self = m->fixture_;
        q.found = &found;
        // The query works on the tree's enlarged boxes, so it may return near misses;
        // b2TestOverlap below settles each one exactly.
        world_->QueryAABB(&q, m->fixture_->GetAABB(0));
        for (b2Fixture* f : found) {
            Collider2D* o = ColliderOf(f);
            if (!m->isTrigger && !o->isTrigger) continue;
            if (!b2TestOverlap(m->fixture_->GetShape(), 0, f->GetShape(), 0,
                               m->fixture_->GetBody()->GetTransform(),
                               f->GetBody()->GetTransform()))
                continue;
            Collider2D* a = m->id_ < o->id_ ? m : o;
            Collider2D* b = a == m ? o : m;
            // Two moving colliders find each other twice. Putting the lower id first gives both
            // finds one key, 3 and 7 always making {3, 7}, and emplace ignores the second.
            touching.emplace(PairKey{a->id_, b->id_}, std::pair{a, b});
        }
    }
    for (auto p = pairs_.begin(); p != pairs_.end();) {
        if (touching.count(p->first)) {
            ++p;
            continue;
        }
        // A pair whose enter was never announced ends without an exit, so listeners do not see an
        // exit alone.
        if (p->second.announced) reports_.push_back({p->first, false, p->second.a, p->second.b});
        p = pairs_.erase(p);
    }
    // The map runs in key order, so new enters are queued by registration id and not by the order
    // of the query's results.
    for (const auto& [key, ab] : touching) {
        if (pairs_.count(key)) continue;
        pairs_[key] = Pair{Ref<Collider2D>(ab.first), Ref<Collider2D>(ab.second), false};
        reports_.push_back({key, true, Ref<Collider2D>(ab.first), Ref<Collider2D>(ab.second)});
    }
}

void PhysicsSystem::Deliver() {
    // A callback can lead back here. The inner call returns at once, and the outer loop picks up
    // whatever was queued meanwhile.
    if (delivering_) return;
    delivering_ = true;
    while (!reports_.empty()) {
        // Copied and popped before any callback, as callbacks may add to the queue.
        const Report r = reports_.front();
        reports_.pop_front();
        Collider2D* a = r.a.Get();
        Collider2D* b = r.b.Get();
        if (!a || !b) continue;
        if (r.enter) {
            auto it = pairs_.find(r.key);
            if (it == pairs_.end()) continue;
            // Set before the callbacks: if one of them switches a collider off, Remove sees an
            // announced pair and queues its exit.
            it->second.announced = true;
        }
        Tell(*a, *b, r.enter);
        // The first Tell may have destroyed either collider, so both are looked up again.
        if (Collider2D* again = r.b.Get(); again && r.a.Get()) Tell(*again, *a, r.enter);
    }
    delivering_ = false;
}

void PhysicsSystem::Tell(Collider2D& self, Collider2D& other, bool enter) {
    Ref<Collider2D> otherRef(other);
    std::vector<Ref<Component>> listeners;
    // Listeners are collected first because a callback may add or remove components while the list
    // is being walked. Each is checked again just before its call, as an earlier listener may have
    // disabled or destroyed it.
    for (const auto& c : self.gameObject().Components()) {
        if (c->isActiveAndEnabled()) listeners.emplace_back(c.get());
    }
    for (const Ref<Component>& l : listeners) {
        Component* c = l.Get();
        Collider2D* o = otherRef.Get();
        if (!c || !o || !c->isActiveAndEnabled()) continue;
        if (enter)
            c->OnTriggerEnter2D(*o);
        else
            c->OnTriggerExit2D(*o);
    }
}

std::vector<PhysicsSystem::Outline> PhysicsSystem::Outlines() const {
    std::vector<Outline> out;
    for (const Collider2D* c : colliders_) {
        // Colliders without a fixture, being too thin or not yet stepped since they were enabled,
        // are left out.
        if (c->fixture_) out.push_back({c->WorldRect(), c->isTrigger});
    }
    return out;
}

}  // namespace engine
