#pragma once

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

namespace GameEvents {
class EventManager;
}

// A story character that moves with the story. It stands at the last of its places whose
// event has happened (a place without an event counts as happened: it is where the character
// starts) (looked up 0.1 s after it starts, once the street's replay of the recorded
// events is over) and, whenever a new event is added, walks on to its next place if that
// place's event has happened: one place per event. Facing is the sign of the x scale.
class Story_NPC_Move : public engine::Component {
public:
    struct Position {
        float X = 0;
        std::string Event;  // the event that sends the character here

        static void Describe(engine::Fields<Position>& f) {
            f.Field("X", &Position::X).Field("Event", &Position::Event);
        }
    };

    engine::Ref<engine::Animator> MyAnimator;  // bool "Walk"; may be missing
    float m_speed = 1;                         // seconds per unit of distance
    std::vector<Position> Positions;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    int currentPosition() const { return currentPosition_; }
    bool walking() const { return walking_; }

    static void Describe(engine::Fields<Story_NPC_Move>& f) {
        f.Field("MyAnimator", &Story_NPC_Move::MyAnimator)
            .Field("m_speed", &Story_NPC_Move::m_speed)
            .Field("Positions", &Story_NPC_Move::Positions);
    }

protected:
    // The number of places and what they hold, for the variant with more per place.
    virtual std::size_t PlaceCount() const { return Positions.size(); }
    virtual float PlaceX(std::size_t i) const { return Positions[i].X; }
    virtual const std::string& PlaceEvent(std::size_t i) const { return Positions[i].Event; }
    // After a jump or an arrival at place i.
    virtual void Placed(std::size_t /*i*/, bool /*arrived*/) {}
    // Whether the places are looked up again after every disabling (else only the first time).
    virtual bool PlacesAgainOnEnable() const { return false; }

private:
    bool Happened(const GameEvents::EventManager& events, std::size_t i) const;
    void PlaceByEvents();
    void OnNewEvent();
    void Face(float towardX);
    void SetWalk(bool on);

    int currentPosition_ = -1;
    bool placed_ = false;
    bool subscribed_ = false;
    bool walking_ = false;
    float fromX_ = 0, toX_ = 0, elapsed_ = 0, duration_ = 0;
};

// The same with more per place: the event raised on arriving there, and the facing kept there.
class Story_NPC_Move2 : public Story_NPC_Move {
public:
    struct Position2 {
        float X = 0;
        std::string Event;
        std::string EndEvent;  // raised (once) when the character arrives here; may be empty
        bool FrontIsRight = true;

        static void Describe(engine::Fields<Position2>& f) {
            f.Field("X", &Position2::X)
                .Field("Event", &Position2::Event)
                .Field("EndEvent", &Position2::EndEvent)
                .Field("FrontIsRight", &Position2::FrontIsRight);
        }
    };
    std::vector<Position2> Places;

    static void Describe(engine::Fields<Story_NPC_Move2>& f) {
        f.Field("MyAnimator", &Story_NPC_Move2::MyAnimator)
            .Field("m_speed", &Story_NPC_Move2::m_speed)
            .Field("Positions", &Story_NPC_Move2::Places);
    }

protected:
    std::size_t PlaceCount() const override { return Places.size(); }
    float PlaceX(std::size_t i) const override { return Places[i].X; }
    const std::string& PlaceEvent(std::size_t i) const override { return Places[i].Event; }
    void Placed(std::size_t i, bool arrived) override;
    bool PlacesAgainOnEnable() const override { return true; }
};
