/*
 * Passes a component's requests on to its owner's world, whose scheduler keeps the timers and
 * routines. Apart from SetEnabled and TypeName, these methods need an attached component, as they
 * follow owner_ untested.
 */
#include "platform/engine/Component.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/World.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform;
}

World& Component::world() const {
    return owner_->world();
}

// The flag changes before the world is told. Outside a live scene it is only stored.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_ && owner_->scene() && owner_->scene()->isLive()) {
        owner_->world().OnComponentEnabledChanged(*this);
    }
}

const std::string& Component::TypeName() const {
    static const std::string none;
    return type_ ? type_->name : none;
}

// The scheduler takes an absolute due time: at time 10, a delay of 2 is passed as 12.
void Component::Invoke(float seconds, std::function<void()> fn) {
    world().scheduler().Invoke(*this, world().clock().time + seconds, false, std::move(fn));
}

void Component::InvokeRealtime(float seconds, std::function<void()> fn) {
    world().scheduler().Invoke(*this, world().clock().unscaledTime + seconds, true, std::move(fn));
}

void Component::CancelInvoke() {
    world().scheduler().CancelInvokes(*this);
}

RoutineId Component::StartCoroutine(Routine routine) {
    return world().scheduler().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    world().scheduler().Stop(id);
}

void Component::StopAllCoroutines() {
    world().scheduler().StopAll(*this);
}

}  // namespace engine
