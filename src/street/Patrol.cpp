/*
 * Runs an endless loop of random states: Next picks one, SetState walks or goes straight to the
 * wait, and the delayed call returns to Next.
 */
#include "street/Patrol.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

void Patrol::Start() {
    Next();
}

void Patrol::Next() {
    if (States.empty()) return;
    const int i = engine::Random::Range(0, static_cast<int>(States.size()));
    SetState(States[static_cast<std::size_t>(i)]);
}

void Patrol::SetState(const State& s) {
    current_ = s.Name;
    // The callbacks may outlive this object, so each checks the reference first.
    engine::Ref<Patrol> self(this);
    const float wait = s.WaitTime;
    auto waitThenNext = [self, wait] {
        if (!self) return;
        self->Invoke(wait, [self] {
            if (self) self->Next();
        });
    };
    Actor* actor = _actor.Get();
    engine::GameObject* place = s.Loc.Get();
    if (s.CurrentType == State::Type::Loc && actor && place) {
        actor->MoveTo(place->transform.position().x, waitThenNext);
        return;
    }
    // A Loc state lacking its actor or place just waits.
    waitThenNext();
}
