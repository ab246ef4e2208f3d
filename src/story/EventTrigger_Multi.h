#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "story/EventManager.h"
#include "story/EventTypes.h"

namespace GameEvents {

// Shows its group once all of several start events exist, until all of several end events
// exist. Evaluated when it starts (after the replay of the recorded history), then again on
// every event of one of its names added during play.
class EventTrigger_Multi : public engine::Component {
public:
    struct EventClassMulti {
        std::vector<std::string> StartName;
        std::vector<std::string> EndName;
        std::vector<engine::Ref<engine::GameObject>> Objects;
        bool GoActive = false;

        static void Describe(engine::Fields<EventClassMulti>& f) {
            f.Field("StartName", &EventClassMulti::StartName)
                .Field("EndName", &EventClassMulti::EndName)
                .Field("Objects", &EventClassMulti::Objects)
                .Field("GoActive", &EventClassMulti::GoActive);
        }
    };

    EventClassMulti Event;

    void Start() override;
    void OnDestroy() override;

    void DoThisEvent(const EventClassMulti& ec, bool positive);

    static void Describe(engine::Fields<EventTrigger_Multi>& f) {
        f.Field("Event", &EventTrigger_Multi::Event);
    }

private:
    void Evaluate();
    bool StateMayHaveChanged(const EventManager* manager);

    std::vector<std::string> start_;
    std::vector<std::string> end_;
    EventSubscriptions subscriptions_;
    // The state as last computed, and the list and its length it was computed on.
    bool positive_ = false;
    bool computed_ = false;
    std::uint64_t listId_ = 0;
    std::size_t seen_ = 0;
};

}  // namespace GameEvents
