#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "street/Actor.h"

// A patrol: its actor waits or walks to one of the listed places, chosen at random each time
// (the same one may come again), forever.
class Patrol : public engine::Component {
public:
    struct State {
        enum class Type { Wait = 0, Loc = 1 };
        std::string Name;
        Type CurrentType = Type::Wait;
        engine::Ref<engine::GameObject> Loc;  // the place walked to
        float WaitTime = 1;                   // seconds

        static void Describe(engine::Fields<State>& f) {
            f.Field("Name", &State::Name)
                .Field("CurrentType", &State::CurrentType)
                .Field("Loc", &State::Loc)
                .Field("WaitTime", &State::WaitTime);
        }
    };
    engine::Ref<Actor> _actor;
    std::vector<State> States;

    void Start() override;
    void SetState(const State& s);
    const std::string& current() const { return current_; }

    static void Describe(engine::Fields<Patrol>& f) {
        f.Field("_actor", &Patrol::_actor).Field("States", &Patrol::States);
    }

private:
    void Next();
    std::string current_;
};

template <>
struct engine::EnumNames<Patrol::State::Type> {
    static constexpr std::array<std::string_view, 2> names{"Wait", "Loc"};
};
