/*
 * Matches the entries of Events against the manager's list by normalized name. Start first applies
 * what the list already implies, then subscribes; from there notifications arrive in OnEvent,
 * which passes matching entries to DoThisEvent. The handlers capture this, so OnDestroy takes them
 * back.
 */
#include "story/EventTrigger.h"

#include "story/EventName.h"

namespace GameEvents {

void EventTrigger::Start() {
    names_.clear();
    // One name per entry, in the same order: names_[i] belongs to Events[i], so reordering Events
    // after Start would break the pairing.
    for (const EventClass& ec : Events) names_.push_back({NormalizedName(ec.Name)});
    EventManager* manager = EventManager::Instance();
    for (std::size_t i = 0; i < Events.size(); ++i) {
        if (manager && manager->IsExistNormalized(names_[i].key)) {
            DoThisEvent(Events[i]);
        } else if (Events[i].Type == EventTypes::ActivateObjects) {
            // Only an object group has a state to apply for an absent event; custom actions wait
            // until theirs is added.
            ApplyGroupState(Events[i].Objects, Events[i].GoActive, false);
        }
    }
    if (!manager) return;
    std::vector<std::string> all;
    std::vector<std::string> inUpdate;
    for (std::size_t i = 0; i < Events.size(); ++i) {
        all.push_back(names_[i].key);
        if (Events[i].EvenInUpdate) inUpdate.push_back(names_[i].key);
    }
    subscriptions_.Add(*manager, manager->OnAddNewTriggerEvent, *this, std::move(all),
                       [this](const std::string& name, bool) { OnEvent(name, false); });
    subscriptions_.Add(*manager, manager->OnUpdateTriggerEvent, *this, std::move(inUpdate),
                       [this](const std::string& name, bool) { OnEvent(name, true); });
}

void EventTrigger::OnDestroy() {
    subscriptions_.Clear();
}

void EventTrigger::OnEvent(const std::string& name, bool update) {
    // By index: an entry's actions may add events, and so run this again, before it returns.
    for (std::size_t i = 0; i < Events.size() && i < names_.size(); ++i) {
        // The subscription filters by name, not by entry: if two entries share a name and one has
        // EvenInUpdate, both are reached here and only that one may run.
        if (update && !Events[i].EvenInUpdate) continue;
        if (names_[i].Is(name)) DoThisEvent(Events[i]);
    }
}

void EventTrigger::DoThisEvent(const EventClass& ec) {
    switch (ec.Type) {
        case EventTypes::ActivateObjects:
            ApplyGroupState(ec.Objects, ec.GoActive, true);
            break;
        case EventTypes::CustomEvent:
            engine::InvokeAll(ec.CustomEvent);
            break;
        case EventTypes::Conversation:
            // The street controller's conversation hook does nothing with it.
            break;
    }
}

}  // namespace GameEvents
