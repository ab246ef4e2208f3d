#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/Registered.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Reflect.h"
#include "story/TriggerNotification.h"

namespace GameEvents {

// Listener of the event notifications: the event's trimmed, lower-cased name, and whether it
// came from the replay of the recorded history.
using TriggerEventDelegate = std::function<void(const std::string& eventName, bool isAuto)>;

// The story events of the current play, in the order they happened, and the notifications that
// tell the triggers about each one. Lives in the story scene; the list is rebuilt from the
// recorded history on every entry and never saved.
class EventManager : public engine::Component, public Registered<EventManager> {
public:
    // A new event added during play.
    TriggerNotification OnAddNewTriggerEvent;
    // A new event added by the replay of the recorded history.
    TriggerNotification OnStartTriggerEvent;
    // An event added again while already listed.
    TriggerNotification OnUpdateTriggerEvent;

    void Awake() override;
    void OnDestroy() override;

    const std::vector<std::string>& Events() const { return events_; }
    // The compared form of entry k of Events().
    const std::string& ComparedName(std::size_t k) const { return compared_[k]; }
    // Names the current list: a new one is begun by ResetEvents, and no two managers share one.
    // With the length of Events(), it tells a listener which events joined since it last looked.
    std::uint64_t ListId() const { return listId_; }

    // True when a listed event has the same trimmed, lower-cased name; false for a name that
    // is empty (or only white space).
    bool IsExistEvent(std::string_view name) const;
    // The same test for a name already in the compared form.
    bool IsExistNormalized(std::string_view normalizedName) const;

    // Appends the event unless exactly this string is already listed (then only the update
    // notification is raised) and announces it: as replayed when `isAuto`, else as new (and
    // then also recorded for authoring).
    void AddEvent(const std::string& eventName, bool isAuto);

    // Starts a new, empty list (the replay on entering the story fills it again).
    void ResetEvents();

    static void Describe(engine::Fields<EventManager>& f) {
        // Awake before the triggers enable, so they find the manager to subscribe to.
        f.Order(-200);
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    using NameSet = std::unordered_set<std::string, Hash, std::equal_to<>>;

    static inline std::uint64_t lastListId_ = 0;

    std::vector<std::string> events_;
    std::vector<std::string> compared_;
    std::uint64_t listId_ = ++lastListId_;
    // Indexes of the list: the exact strings (AddEvent's test) and the compared names
    // (IsExistEvent's), so neither rescans the list.
    NameSet exact_;
    NameSet names_;
};

// A trigger's subscriptions to the manager's notifications. A copy (a cloned trigger) starts
// with none, so it can never take back the original's.
class EventSubscriptions {
public:
    EventSubscriptions() = default;
    EventSubscriptions(const EventSubscriptions&) {}
    EventSubscriptions& operator=(const EventSubscriptions&) = delete;

    // Told of every event.
    void Add(EventManager& manager, TriggerNotification& event, const engine::Component& owner,
             TriggerEventDelegate handler) {
        manager_ = &manager;
        tokens_.push_back({&event, event.Add(owner, std::move(handler))});
    }
    // Told only of events with one of these names (compared form).
    void Add(EventManager& manager, TriggerNotification& event, const engine::Component& owner,
             std::vector<std::string> names, TriggerEventDelegate handler) {
        manager_ = &manager;
        tokens_.push_back({&event, event.Add(owner, std::move(names), std::move(handler))});
    }
    // Takes every subscription back (nothing to do once the manager is gone).
    void Clear() {
        if (manager_) {
            for (const auto& [event, token] : tokens_) event->Remove(token);
        }
        tokens_.clear();
        manager_ = nullptr;
    }

private:
    engine::Ref<EventManager> manager_;
    std::vector<std::pair<TriggerNotification*, engine::EventToken>> tokens_;
};

}  // namespace GameEvents
