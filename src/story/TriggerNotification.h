#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace GameEvents {

// One of the event manager's notifications: a multicast callback of (event name in the compared
// form, isAuto) whose subscribers are indexed by the names they wait for, so an event reaches
// only the triggers that name it and the listeners of every event, not the whole street.
// Subscribers run in subscription order whichever way they subscribed. As with engine::Event, a
// handler may subscribe, unsubscribe or raise while a raise is under way: a removed subscriber is
// not called any more, and one added during a raise first runs on the next raise.
class TriggerNotification {
public:
    using Handler = std::function<void(const std::string& eventName, bool isAuto)>;

    // Told of every event.
    engine::EventToken Add(Handler handler) {
        return AddEntry(std::move(handler), nullptr, false, {}, true);
    }
    // Bound to an owner: dropped, never called, once the owner has been destroyed.
    engine::EventToken Add(const engine::Object& owner, Handler handler) {
        return AddEntry(std::move(handler), owner.Handle(), true, {}, true);
    }
    // Told only of events whose name is one of `names` (compared form; an empty name never
    // matches, so a subscriber with only empty names is never told).
    engine::EventToken Add(const engine::Object& owner, std::vector<std::string> names,
                           Handler handler) {
        return AddEntry(std::move(handler), owner.Handle(), true, std::move(names), false);
    }

    void Remove(engine::EventToken token);
    void Clear();
    bool Empty() const;

    // `eventName` in the compared form.
    void Raise(const std::string& eventName, bool isAuto);

private:
    struct Entry {
        Handler handler;
        std::shared_ptr<engine::ObjectHandle> owner;
        bool bound = false;
        bool alive = true;
        bool everyEvent = false;
        std::vector<std::string> names;  // distinct, none empty
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    // Tokens in ascending (subscription) order.
    using Tokens = std::vector<engine::EventToken>;

    engine::EventToken AddEntry(Handler handler, std::shared_ptr<engine::ObjectHandle> owner,
                                bool bound, std::vector<std::string> names, bool everyEvent);
    void Call(engine::EventToken token, const std::string& eventName, bool isAuto);
    void Drop(engine::EventToken token);
    void Erase(engine::EventToken token);

    // Pointers to elements of unordered maps survive insertions, so a raise can hold them while
    // handlers subscribe; erasing waits until no raise is under way.
    std::unordered_map<engine::EventToken, Entry> entries_;
    Tokens everyEvent_;
    std::unordered_map<std::string, Tokens, Hash, std::equal_to<>> byName_;
    Tokens dropped_;
    engine::EventToken lastToken_ = 0;
    int raising_ = 0;
};

}  // namespace GameEvents
