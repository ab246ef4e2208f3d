#pragma once

#include <string>
#include <vector>

#include "platform/engine/BoundAction.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "story/EventManager.h"
#include "story/EventTypes.h"

namespace GameEvents {

// Reacts to single story events: each entry switches an object group, runs bound actions or
// hands over a conversation once its event exists. Evaluated when it starts (after the replay
// of the recorded history), then on events added during play.
class EventTrigger : public engine::Component {
public:
    struct EventClass {
        std::string Name;
        // Also react when the event is added again.
        bool EvenInUpdate = false;
        EventTypes Type = EventTypes::ActivateObjects;
        std::vector<engine::Ref<engine::GameObject>> Objects;
        bool GoActive = false;
        // The conversation data, kept as written; the street's conversation hook that receives
        // it takes no action.
        engine::Json Conversation;
        std::vector<engine::BoundAction> CustomEvent;

        static void Describe(engine::Fields<EventClass>& f) {
            f.Field("Name", &EventClass::Name)
                .Field("EvenInUpdate", &EventClass::EvenInUpdate)
                .Field("Type", &EventClass::Type)
                .Field("Objects", &EventClass::Objects)
                .Field("GoActive", &EventClass::GoActive)
                .Field("Conversation", &EventClass::Conversation)
                .Field("CustomEvent", &EventClass::CustomEvent);
        }
    };

    std::vector<EventClass> Events;

    void Start() override;
    void OnDestroy() override;

    void DoThisEvent(const EventClass& ec);

    static void Describe(engine::Fields<EventTrigger>& f) {
        f.Field("Events", &EventTrigger::Events);
    }

private:
    void OnEvent(const std::string& name, bool update);

    std::vector<MatchName> names_;
    EventSubscriptions subscriptions_;
};

}  // namespace GameEvents
