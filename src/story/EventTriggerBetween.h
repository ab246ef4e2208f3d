#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "story/EventManager.h"
#include "story/EventTypes.h"

namespace GameEvents {

// Shows its group between a start event and an end event. Evaluated whenever it is enabled
// (on entering the street that is before the replay of the recorded history, which it then
// follows), and on every notification while enabled.
class EventTriggerBetween : public engine::Component {
public:
    struct EventClass {
        std::string StartName;
        std::string EndName;
        // The start event switches the group only on enabling and in the replay, not when it
        // happens during play.
        bool Start_JustCheckInStart = false;
        std::vector<engine::Ref<engine::GameObject>> Objects;
        bool GoActive = false;

        static void Describe(engine::Fields<EventClass>& f) {
            f.Field("StartName", &EventClass::StartName)
                .Field("EndName", &EventClass::EndName)
                .Field("Start_JustCheckInStart", &EventClass::Start_JustCheckInStart)
                .Field("Objects", &EventClass::Objects)
                .Field("GoActive", &EventClass::GoActive);
        }
    };

    EventClass Event;

    void OnEnable() override;
    void OnDisable() override;

    void DoThisEvent(const EventClass& ec, bool positive);

    static void Describe(engine::Fields<EventTriggerBetween>& f) {
        f.Field("Event", &EventTriggerBetween::Event);
    }

private:
    void OnEvent(const std::string& name, bool isAuto);

    MatchName start_;
    MatchName end_;
    EventSubscriptions subscriptions_;
};

}  // namespace GameEvents
