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
    computed_ = false;
    Evaluate();
    EventManager* manager = EventManager::Instance();
    if (!manager) return;
    // Its state changes only when one of its own names joins the list, so it is told of those
    // alone: an event no trigger waits for costs nothing however many multi-triggers the street
    // holds. Each time it is told, it applies its state again.
    std::vector<std::string> names = start_;
    names.insert(names.end(), end_.begin(), end_.end());
    const auto handler = [this](const std::string&, bool) { Evaluate(); };
    subscriptions_.Add(*manager, manager->OnAddNewTriggerEvent, *this, names, handler);
    subscriptions_.Add(*manager, manager->OnUpdateTriggerEvent, *this, std::move(names), handler);
}

void EventTrigger_Multi::OnDestroy() {
    subscriptions_.Clear();
}

void EventTrigger_Multi::Evaluate() {
    const EventManager* manager = EventManager::Instance();
    if (StateMayHaveChanged(manager)) {
        positive_ = AllExist(manager, start_) && !AllExist(manager, end_);
    }
    DoThisEvent(Event, positive_);
}

// The state depends only on which of its names exist, and that changes only when an event of
// one of those names joins the list (or a new list is begun). Looking at the events that joined
// since the last look is cheaper than testing every name, and it is done on every event.
bool EventTrigger_Multi::StateMayHaveChanged(const EventManager* manager) {
    const std::uint64_t list = manager ? manager->ListId() : 0;
    const std::size_t count = manager ? manager->Events().size() : 0;
    bool changed = !computed_ || list != listId_ || count < seen_;
    const auto own = [&](const std::string& name) {
        return std::find(start_.begin(), start_.end(), name) != start_.end() ||
               std::find(end_.begin(), end_.end(), name) != end_.end();
    };
    for (std::size_t k = seen_; !changed && k < count; ++k) changed = own(manager->ComparedName(k));
    computed_ = true;
    listId_ = list;
    seen_ = count;
    return changed;
}

void EventTrigger_Multi::DoThisEvent(const EventClassMulti& ec, bool positive) {
    ApplyGroupState(ec.Objects, ec.GoActive, positive);
}

}  // namespace GameEvents
