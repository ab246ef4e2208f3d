/*
 * Runs animation state machines: each frame AnimatorSystem advances the enabled animators, which
 * take transitions, fire the events their clock passes and then move the clock. Other code steers
 * an animator through named float parameters or Play, and drawing code reads the result through
 * Property, which samples the current state's tracks. Awake must come first in normal running, as
 * it loads the parameter defaults, enters a state and joins the system; OnDestroy leaves it. Event
 * calls can run arbitrary component code, so Advance rechecks its own state after them.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {

// Keys must be in ascending time. Times outside them take the first or last value; between them,
// keys [0, 0] and [2, 10] at t = 0.5 give f = 0.25 and the value 2.5. Two keys at one time make a
// step.
float AnimationTrack::Sample(float t) const {
    if (keys.empty()) return 0;
    // A key with its value or time left out reads as 0 there instead of indexing past its end.
    auto value = [](const std::vector<float>& k) { return k.size() > 1 ? k[1] : 0.0f; };
    auto time = [](const std::vector<float>& k) { return k.empty() ? 0.0f : k[0]; };
    if (t <= time(keys.front())) return value(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= time(keys[i])) {
            const float t0 = time(keys[i - 1]), t1 = time(keys[i]);
            const float f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
            return Lerp(value(keys[i - 1]), value(keys[i]), f);
        }
    }
    return value(keys.back());
}

namespace {

// A new animated property must be added here as well as where it is drawn, or controllers using it
// are refused at load.
bool DrawnProperty(const std::string& name) {
    for (const char* known : {"alpha", "offsetX", "offsetY", "scaleX", "scaleY", "rotation"})
        if (name == known) return true;
    return false;
}

}  // namespace

// Reports the first problem found, with its path inside the controller, such as
// "states/2/events/0/call". An empty FieldProblem means none.
FieldProblem AnimatorController::Problem(const AnimatorController& c) {
    auto hasState = [&](const std::string& name) {
        return std::any_of(c.states.begin(), c.states.end(),
                           [&](const AnimatorState& s) { return s.name == name; });
    };
    if (!c.entry.empty() && !hasState(c.entry))
        return {"entry", "names no state (\"" + c.entry + "\")"};
    for (std::size_t i = 0; i < c.states.size(); ++i) {
        const AnimatorState& s = c.states[i];
        const std::string at = "states/" + std::to_string(i);
        // Written as a negated comparison so that NaN is refused too.
        if (!(s.length >= 0))
            return {at + "/length", "a state's length is at least 0, not " +
                                        std::to_string(s.length) + ": it would never end"};
        if (s.length == 0 && s.loop) return {at + "/loop", "a state of zero length cannot loop"};
        for (std::size_t e = 0; e < s.events.size(); ++e) {
            const AnimationEvent& event = s.events[e];
            const std::string eventAt = at + "/events/" + std::to_string(e);
            if (event.call.empty()) return {eventAt + "/call", "an event names no operation"};
            if (s.length == 0 && event.time > 0)
                return {eventAt + "/time",
                        "the state has zero length: its event would come at once"};
        }
        for (std::size_t t = 0; t < s.tracks.size(); ++t) {
            if (!DrawnProperty(s.tracks[t].property))
                return {at + "/tracks/" + std::to_string(t) + "/property",
                        "unknown property \"" + s.tracks[t].property +
                            "\" (alpha, offsetX, offsetY, scaleX, scaleY or rotation)"};
        }
    }
    for (std::size_t i = 0; i < c.transitions.size(); ++i) {
        const AnimatorTransition& t = c.transitions[i];
        const std::string at = "transitions/" + std::to_string(i);
        if (t.from != "*" && !hasState(t.from))
            return {at + "/from", "names no state (\"" + t.from + "\")"};
        if (!hasState(t.to)) return {at + "/to", "names no state (\"" + t.to + "\")"};
    }
    return {};
}

void Animator::Awake() {
    ReportUnansweredEvents();
    for (const AnimatorParameter& p : controller.parameters) parameters_[p.name] = p.value;
    // A state played before the object woke (it was switched on in the same frame) stays.
    int entry = controller.states.empty() ? -1 : 0;
    // An empty entry keeps the default picked above: state 0, or -1 when there are no states.
    for (std::size_t i = 0; i < controller.states.size(); ++i) {
        if (controller.states[i].name == controller.entry) entry = static_cast<int>(i);
    }
    Enter(playedBeforeAwake_ >= 0 ? playedBeforeAwake_ : entry);
    playedBeforeAwake_ = -1;
    world().GetSystem<AnimatorSystem>().Add(*this);
}

void Animator::ReportUnansweredEvents() const {
    for (const AnimatorState& s : controller.states) {
        for (const AnimationEvent& e : s.events) {
            bool answered = false;
            for (Component* c : gameObject().GetComponents<Component>()) {
                // typeid on the dereferenced pointer gives the component's real class, not
                // Component, which is what the registry is searched by.
                const ComponentType* type = ComponentRegistry::Global().FindByType(typeid(*c));
                answered = answered || (type && type->FindAction(e.call));
            }
            if (answered) continue;
            Log::Error(
                "Animator " + gameObject().Path() + ": " +
                (controller.source.empty() ? std::string("its controller") : controller.source) +
                ", state \"" + s.name + "\", calls \"" + e.call +
                "\", which no component of the object offers: the call does nothing");
        }
    }
}

void Animator::OnDestroy() {
    world().GetSystem<AnimatorSystem>().Remove(*this);
}

void Animator::SetBool(const std::string& name, bool value) {
    parameters_[name] = value ? 1 : 0;
}
bool Animator::GetBool(const std::string& name) const {
    return GetFloat(name) != 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    parameters_[name] = value;
}
void Animator::SetTrigger(const std::string& name) {
    parameters_[name] = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    parameters_[name] = 0;
}

// A parameter never set or declared reads as 0, hence as false through GetBool.
float Animator::GetFloat(const std::string& name) const {
    auto it = parameters_.find(name);
    return it == parameters_.end() ? 0 : it->second;
}

// An unknown name leaves the current state running.
void Animator::Play(const std::string& state) {
    for (std::size_t i = 0; i < controller.states.size(); ++i) {
        if (controller.states[i].name != state) continue;
        // The index is kept for Awake, which would otherwise replace this state with the entry
        // state.
        if (!isActiveAndEnabled()) playedBeforeAwake_ = static_cast<int>(i);
        return Enter(static_cast<int>(i));
    }
}

const std::string& Animator::CurrentState() const {
    static const std::string none;
    const AnimatorState* s = State();
    return s ? s->name : none;
}

// Points into controller.states, so it is valid only while that list is unchanged. Null when no
// state has been entered.
const AnimatorState* Animator::State() const {
    return state_ >= 0 ? &controller.states[static_cast<std::size_t>(state_)] : nullptr;
}

std::optional<float> Animator::Property(const std::string& property) const {
    const AnimatorState* s = State();
    if (!s) return std::nullopt;
    for (const AnimationTrack& t : s->tracks) {
        if (t.property == property) return t.Sample(stateTime_);
    }
    return std::nullopt;
}

void Animator::Enter(int state) {
    state_ = state;
    stateTime_ = 0;
    finished_ = false;
}

// Transitions are tried in listed order and the first whose conditions all hold wins, so order is
// priority.
bool Animator::TryTransition() {
    const AnimatorState* current = State();
    if (!current) return false;
    for (const AnimatorTransition& t : controller.transitions) {
        if (t.from != "*" && t.from != current->name) continue;
        // Without this a "*" transition whose condition stays true would restart its own target
        // over and over. A transition naming the same state in both ends is still allowed.
        if (t.from == "*" && t.to == current->name) continue;
        if (t.atEnd && !finished_) continue;
        bool triggerUsed = false;
        if (!t.parameter.empty()) {
            const float v = GetFloat(t.parameter);
            const AnimatorParameter* declared = nullptr;
            for (const auto& p : controller.parameters) {
                if (p.name == t.parameter) declared = &p;
            }
            // An undeclared parameter is treated as a bool.
            const auto kind = declared ? declared->kind : AnimatorParameter::Kind::Bool;
            if (kind == AnimatorParameter::Kind::Trigger) {
                if (v == 0) continue;
                triggerUsed = true;
            } else if (t.greater || t.less) {
                // Both bounds are strict and may be combined: greater 0.5 with less 2 accepts 1
                // but not 0.5.
                if (t.greater && !(v > *t.greater)) continue;
                if (t.less && !(v < *t.less)) continue;
            } else if ((v != 0) != t.equals) {
                continue;
            }
        }
        // Reset only after every condition has passed, so a trigger set early waits, for example,
        // for an atEnd transition to become due.
        if (triggerUsed) parameters_[t.parameter] = 0;
        for (std::size_t i = 0; i < controller.states.size(); ++i) {
            if (controller.states[i].name == t.to) {
                Enter(static_cast<int>(i));
                return true;
            }
        }
    }
    return false;
}

// Each component offering the operation gets the call, in turn; the others are skipped.
void Animator::Fire(const AnimationEvent& e) {
    for (Component* c : gameObject().GetComponents<Component>()) {
        const ComponentType* type = ComponentRegistry::Global().FindByType(typeid(*c));
        if (!type) continue;
        if (const ActionInfo* action = type->FindAction(e.call))
            action->call(type->cast(*c), e.arg);
    }
}

void Animator::Advance(float seconds) {
    Ref<Animator> self(this);
    // A handful of instant transitions at most per step, so a cycle cannot hang the frame.
    for (int i = 0; i < 8 && TryTransition(); ++i) {
    }
    // Read after the transitions, which may have changed the state.
    const AnimatorState* s = State();
    if (!s || finished_) return;
    const float before = stateTime_;
    float after = before + seconds;
    const int state = state_;
    for (const AnimationEvent& e : s->events) {
        // An earlier event may have destroyed this animator or moved it to another state; the
        // remaining events then no longer apply.
        if (!self || state_ != state) return;
        // An event timed past the end is pulled back to it, so it still fires.
        const float at = std::min(e.time, s->length);
        // The window excludes its start and includes its end: an event at 0.25 fires in the step
        // from 0.2 to 0.3 and not in the next. An event at 0 would fall outside it, so the second
        // branch fires that one on the first step that moves time.
        if (at > before && at <= after)
            Fire(e);
        else if (before == 0 && at == 0 && seconds > 0)
            Fire(e);
    }
    if (!self || state_ != state) return;
    if (after >= s->length) {
        if (s->loop && s->length > 0) {
            // The overshoot carries into the next lap: length 1 at time 1.2 continues from 0.2.
            after = std::fmod(after, s->length);
        } else {
            // The clock holds at the end, so tracks keep their final values. A looping state does
            // not get here, so its atEnd transitions do not come due.
            after = s->length;
            finished_ = true;
        }
    }
    stateTime_ = after;
    // Lets atEnd transitions leave in the same step instead of showing the final pose for another
    // frame.
    if (finished_) {
        for (int i = 0; i < 8 && TryTransition(); ++i) {
        }
    }
}

void AnimatorSystem::Add(Animator& a) {
    animators_.push_back(&a);
}

void AnimatorSystem::Remove(Animator& a) {
    // Blanks the slot instead of erasing it, since an event may destroy an animator while Run is
    // walking the list. The next Run drops the blanks.
    std::replace(animators_.begin(), animators_.end(), &a, static_cast<Animator*>(nullptr));
}

void AnimatorSystem::Run(Phase phase, World& world) {
    if (phase != Phase::Animate) return;
    std::erase(animators_, nullptr);
    // The count is fixed first, so animators added during the loop wait for the next frame.
    // Indexing stays valid when Add makes the vector reallocate, where iterators would not.
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i];
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Advance(a->unscaledTime ? world.clock().unscaledDeltaTime : world.clock().deltaTime);
    }
}

}  // namespace engine
