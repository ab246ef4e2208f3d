#include "story/EventManager.h"

#include "story/EventName.h"
#include "story/StoryData.h"

namespace GameEvents {

void EventManager::Awake() {
    Register(*this);
}

void EventManager::OnDestroy() {
    Unregister(*this);
}

bool EventManager::IsExistEvent(std::string_view name) const {
    return IsExistNormalized(NormalizedName(name));
}

bool EventManager::IsExistNormalized(std::string_view normalizedName) const {
    return !normalizedName.empty() && names_.find(normalizedName) != names_.end();
}

void EventManager::AddEvent(const std::string& eventName, bool isAuto) {
    const std::string name = NormalizedName(eventName);
    // The exact text decides: after "door", adding "Door " makes a new entry, though both compare
    // as "door" and names_ keeps just one.
    if (exact_.find(eventName) != exact_.end()) {
        OnUpdateTriggerEvent.Raise(name, isAuto);
        return;
    }
    events_.push_back(eventName);
    compared_.push_back(name);
    exact_.insert(eventName);
    names_.insert(name);
    // Replayed events come from the recorded history itself; recording them again would copy
    // earlier episodes' events into the current episode's asset on every entry.
    if (!isAuto) {
        if (StoryData* story = StoryData::Instance()) story->AddEvent(eventName);
    }
    if (isAuto) {
        OnStartTriggerEvent.Raise(name, true);
    } else {
        OnAddNewTriggerEvent.Raise(name, false);
    }
}

void EventManager::ResetEvents() {
    events_.clear();
    compared_.clear();
    // A fresh id tells listeners that the list was replaced, even if it grows back to the same
    // length.
    listId_ = ++lastListId_;
    exact_.clear();
    names_.clear();
}

}  // namespace GameEvents
