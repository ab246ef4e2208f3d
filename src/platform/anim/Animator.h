#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/System.h"

namespace engine {

// A call made when a state's clock passes `time` (seconds; at or past the state's length it is
// the end-of-animation event). It goes to every component of the animator's own object that
// offers the operation `call`.
struct AnimationEvent {
    float time = 0;
    std::string call;
    Json arg;
    static void Describe(Fields<AnimationEvent>& f) {
        f.Field("time", &AnimationEvent::time)
            .Field("call", &AnimationEvent::call)
            .Field("arg", &AnimationEvent::arg);
    }
};

// A float property animated over a state: keys are [time, value] pairs, linear in between.
// The renderer reads "alpha", "offsetX", "offsetY", "scaleX", "scaleY" and, for world objects,
// "rotation" (degrees, counter-clockwise).
struct AnimationTrack {
    std::string property;
    std::vector<std::vector<float>> keys;
    float Sample(float t) const;
    static void Describe(Fields<AnimationTrack>& f) {
        f.Field("property", &AnimationTrack::property).Field("keys", &AnimationTrack::keys);
    }
};

struct AnimatorState {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;
    std::vector<AnimationTrack> tracks;
    static void Describe(Fields<AnimatorState>& f) {
        f.Field("name", &AnimatorState::name)
            .Field("length", &AnimatorState::length)
            .Field("loop", &AnimatorState::loop)
            .Field("events", &AnimatorState::events)
            .Field("tracks", &AnimatorState::tracks);
    }
};

// Moves from `from` ("*": any other state) to `to` when its condition holds: a bool parameter
// equal to `equals`, a trigger that is set (and is then consumed), a float parameter above
// `greater` or below `less`, and/or the end of the `from` state (`atEnd`).
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string parameter;
    bool equals = true;
    std::optional<float> greater;
    std::optional<float> less;
    bool atEnd = false;
    static void Describe(Fields<AnimatorTransition>& f) {
        f.Field("from", &AnimatorTransition::from)
            .Field("to", &AnimatorTransition::to)
            .Field("parameter", &AnimatorTransition::parameter)
            .Field("equals", &AnimatorTransition::equals)
            .Field("greater", &AnimatorTransition::greater)
            .Field("less", &AnimatorTransition::less)
            .Field("atEnd", &AnimatorTransition::atEnd);
    }
};

struct AnimatorParameter {
    enum class Kind { Bool, Float, Trigger };
    std::string name;
    Kind kind = Kind::Bool;
    float value = 0;  // default
    static void Describe(Fields<AnimatorParameter>& f) {
        f.Field("name", &AnimatorParameter::name)
            .Field("kind", &AnimatorParameter::kind)
            .Field("value", &AnimatorParameter::value);
    }
};

template <>
struct EnumNames<AnimatorParameter::Kind> {
    static constexpr std::array<std::string_view, 3> names{"Bool", "Float", "Trigger"};
};

// The state machine of an animator, usually a data asset under content/anim/. A machine that
// could not run as written does not load: an event that names no operation, a state of
// negative length (it would never end), or of zero length that loops or has an event after
// its start, a track of a property nothing draws, and an entry or a transition naming a state
// that is not there.
struct AnimatorController {
    std::string entry;  // the first state; the first listed when empty
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string source;  // the file it was read from, for its error lines; not read

    static void Describe(Fields<AnimatorController>& f) {
        f.Field("entry", &AnimatorController::entry)
            .Field("parameters", &AnimatorController::parameters)
            .Field("states", &AnimatorController::states)
            .Field("transitions", &AnimatorController::transitions)
            .Check(Problem);
    }
    static FieldProblem Problem(const AnimatorController& c);
};

// Read like any record, remembering the file it came from.
template <>
struct FieldCodec<AnimatorController> {
    static void Read(const Json& j, AnimatorController& v, LoadContext& c, const std::string& p) {
        if (ReadNamedAsset(j, c, p, [&](const Json& asset) { Read(asset, v, c, ""); })) return;
        if (!j.is_object()) return c.Fail(p, "expected an object");
        ReadFields(DescriptionOf<AnimatorController>().fields, &v, j, c, p);
        CheckFields(DescriptionOf<AnimatorController>(), &v, c, p);
        v.source = c.file;
    }
    static void Visit(AnimatorController&, RefVisitor&) {}
};

// Drives an object's animation from named bool, float and trigger parameters. Advanced by the
// frame after Update and the timed calls; events run there, on the main thread.
class Animator : public Component {
public:
    AnimatorController controller;
    bool unscaledTime = false;  // advance in real time (menus that run while paused)

    void Awake() override;
    void OnDestroy() override;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    // Jumps to a state at its start (also before the object wakes: it starts there then).
    void Play(const std::string& state);

    const std::string& CurrentState() const;
    float StateTime() const { return stateTime_; }
    // The animated value of a property in the current state, if the state animates it.
    std::optional<float> Property(const std::string& property) const;

    // One step of `seconds`; the frame calls it (tests may too).
    void Advance(float seconds);

    static void Describe(Fields<Animator>& f) {
        f.Field("controller", &Animator::controller).Field("unscaledTime", &Animator::unscaledTime);
    }

private:
    const AnimatorState* State() const;
    // One error line for each event that no component of the object answers.
    void ReportUnansweredEvents() const;
    bool TryTransition();
    void Enter(int state);
    void Fire(const AnimationEvent& e);

    std::map<std::string, float, std::less<>> parameters_;
    int state_ = -1;
    int playedBeforeAwake_ = -1;
    float stateTime_ = 0;
    bool finished_ = false;
};

// Advances every live animator once a frame.
class AnimatorSystem : public System {
public:
    void Run(Phase phase, World& world) override;
    void Add(Animator& a);
    void Remove(Animator& a);

private:
    std::vector<Animator*> animators_;
};

}  // namespace engine
