#include "story/EventTrigger_Multi.h"

#include <algorithm>

#include "story/EventName.h"

namespace GameEvents {
namespace {

// True when every name exists; true for no names at all.
bool AllExist(const EventManager* manager, const std::vector<std::string>& names) {
    return std::all_of(names.begin(), names.end(), [&](const std::string& n) {
        return manager && manager->IsExistNormalized(n);
    });
}

}  // namespace

void EventTrigger_Multi::Start() {
    start_.clear();
    end_.clear();
    for (const std::string& n : Event.StartName) start_.push_back(NormalizedName(n));
    for (const std::string& n : Event.EndName) end_.push_back(NormalizedName(n));
    Evaluate();
    EventManager* manager = EventManager::Instance();
    if (!manager) return;
    const auto handler = [this](const std::string&, bool) { Evaluate(); };
    subscriptions_.Add(*manager, manager->OnAddNewTriggerEvent, *this, handler);
    subscriptions_.Add(*manager, manager->OnUpdateTriggerEvent, *this, handler);
}

void EventTrigger_Multi::OnDestroy() {
    subscriptions_.Clear();
}

void EventTrigger_Multi::Evaluate() {
    const EventManager* manager = EventManager::Instance();
    DoThisEvent(Event, AllExist(manager, start_) && !AllExist(manager, end_));
}

void EventTrigger_Multi::DoThisEvent(const EventClassMulti& ec, bool positive) {
    ApplyGroupState(ec.Objects, ec.GoActive, positive);
}

}  // namespace GameEvents
