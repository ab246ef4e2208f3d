/*
 * Sets one object group from whether its start and end events exist. OnEnable normalizes both
 * names, applies the current state, then subscribes one handler to all three notifications;
 * OnDisable takes the subscriptions back, so enabling again doesn't double them.
 */
#include "story/EventTriggerBetween.h"

#include "story/EventName.h"

namespace GameEvents {

void EventTriggerBetween::OnEnable() {
    start_ = {NormalizedName(Event.StartName)};
    end_ = {NormalizedName(Event.EndName)};
    EventManager* manager = EventManager::Instance();
    // Start listed and end not gives true; anything else, such as both listed or no manager, gives
    // false.
    const bool positive =
        manager && manager->IsExistNormalized(start_.key) && !manager->IsExistNormalized(end_.key);
    DoThisEvent(Event, positive);
    if (!manager) return;
    const auto handler = [this](const std::string& name, bool isAuto) { OnEvent(name, isAuto); };
    const std::vector<std::string> names{start_.key, end_.key};
    subscriptions_.Add(*manager, manager->OnAddNewTriggerEvent, *this, names, handler);
    subscriptions_.Add(*manager, manager->OnUpdateTriggerEvent, *this, names, handler);
    subscriptions_.Add(*manager, manager->OnStartTriggerEvent, *this, names, handler);
}

void EventTriggerBetween::OnDisable() {
    subscriptions_.Clear();
}

void EventTriggerBetween::OnEvent(const std::string& name, bool isAuto) {
    if (start_.Is(name)) {
        const EventManager* manager = EventManager::Instance();
        // Once the end event is listed, a repeated start leaves the group as it is.
        if (manager && manager->IsExistNormalized(end_.key)) return;
        if (isAuto || !Event.Start_JustCheckInStart) DoThisEvent(Event, true);
    } else if (end_.Is(name)) {
        DoThisEvent(Event, false);
    }
}

void EventTriggerBetween::DoThisEvent(const EventClass& ec, bool positive) {
    ApplyGroupState(ec.Objects, ec.GoActive, positive);
}

}  // namespace GameEvents
