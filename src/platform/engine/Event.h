#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "platform/engine/Object.h"

namespace engine {

// Identifies one subscription; Remove(token) takes it back. Zero is never a valid token.
using EventToken = std::uint64_t;

// A multicast callback. Subscribers run in subscription order. A handler may subscribe,
// unsubscribe (itself or another) or raise another event while a raise is under way: a removed
// handler is not called any more, and one added during a raise first runs on the next raise.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Add(Handler handler) { return AddEntry(std::move(handler), nullptr, false); }

    // Bound to an owner: dropped, never called, once the owner has been destroyed.
    EventToken Add(const Object& owner, Handler handler) {
        return AddEntry(std::move(handler), owner.Handle(), true);
    }

    void Remove(EventToken token) {
        for (Entry& e : entries_) {
            if (e.token == token) e.alive = false;
        }
        Compact();
    }

    void Clear() {
        for (Entry& e : entries_) e.alive = false;
        Compact();
    }

    bool Empty() const {
        for (const Entry& e : entries_) {
            if (e.alive) return false;
        }
        return true;
    }

    void Raise(Args... args) {
        ++raising_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!entries_[i].alive) continue;
            if (entries_[i].bound && !entries_[i].owner->target) {
                entries_[i].alive = false;
                continue;
            }
            // A deque keeps entries in place while handlers add more, and removal only marks
            // them until the raise is over, so the handler can be called where it lies.
            entries_[i].handler(args...);
        }
        --raising_;
        Compact();
    }

private:
    struct Entry {
        EventToken token;
        Handler handler;
        std::shared_ptr<ObjectHandle> owner;
        bool bound;
        bool alive;
    };

    EventToken AddEntry(Handler handler, std::shared_ptr<ObjectHandle> owner, bool bound) {
        EventToken token = ++lastToken_;
        entries_.push_back({token, std::move(handler), std::move(owner), bound, true});
        return token;
    }

    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
    }

    std::deque<Entry> entries_;
    EventToken lastToken_ = 0;
    int raising_ = 0;
};

}  // namespace engine
