/*
 * Delivers named events to subscribers, each known by a token from an increasing counter. AddEntry
 * files the token under every name it waits for, or in the list for every event, while the entry
 * itself lies in one map. Raise walks the two lists and hands tokens to Call, which looks each one
 * up again. Removal goes through Drop, which marks the entry dead and leaves Erase for the end of
 * the outermost raise.
 */
#include "story/TriggerNotification.h"

#include <algorithm>

namespace GameEvents {
namespace {

// Binary search works because tokens are only ever appended in rising order, so the lists stay
// sorted.
void EraseToken(std::vector<engine::EventToken>& tokens, engine::EventToken token) {
    const auto it = std::lower_bound(tokens.begin(), tokens.end(), token);
    if (it != tokens.end() && *it == token) tokens.erase(it);
}

}  // namespace

engine::EventToken TriggerNotification::AddEntry(Handler handler,
                                                 std::shared_ptr<engine::ObjectHandle> owner,
                                                 bool bound, std::vector<std::string> names,
                                                 bool everyEvent) {
    std::erase(names, std::string());
    std::sort(names.begin(), names.end());
    // A name left in twice would file the token twice and run the handler twice per event. {"b",
    // "", "a", "b"} ends up as {"a", "b"}.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    const engine::EventToken token = ++lastToken_;
    if (everyEvent) everyEvent_.push_back(token);
    for (const std::string& name : names) byName_[name].push_back(token);
    entries_.emplace(token, Entry{std::move(handler), std::move(owner), bound, true, everyEvent,
                                  std::move(names)});
    return token;
}

void TriggerNotification::Remove(engine::EventToken token) {
    Drop(token);
}

void TriggerNotification::Clear() {
    // Collected first: dropping may erase from the map at once.
    std::vector<engine::EventToken> all;
    all.reserve(entries_.size());
    for (const auto& [token, entry] : entries_) all.push_back(token);
    for (engine::EventToken token : all) Drop(token);
}

bool TriggerNotification::Empty() const {
    return std::none_of(entries_.begin(), entries_.end(),
                        [](const auto& e) { return e.second.alive; });
}

void TriggerNotification::Drop(engine::EventToken token) {
    const auto it = entries_.find(token);
    // The alive test also keeps a token from being queued in dropped_ twice.
    if (it == entries_.end() || !it->second.alive) return;
    it->second.alive = false;
    if (raising_ > 0) {
        dropped_.push_back(token);
    } else {
        Erase(token);
    }
}

void TriggerNotification::Erase(engine::EventToken token) {
    const auto it = entries_.find(token);
    if (it == entries_.end()) return;
    if (it->second.everyEvent) EraseToken(everyEvent_, token);
    for (const std::string& name : it->second.names) {
        const auto list = byName_.find(name);
        if (list == byName_.end()) continue;
        EraseToken(list->second, token);
        // This destroys the list a raise may hold a pointer to, one reason Erase waits until
        // raising_ is 0.
        if (list->second.empty()) byName_.erase(list);
    }
    entries_.erase(it);
}

void TriggerNotification::Call(engine::EventToken token, const std::string& eventName,
                               bool isAuto) {
    const auto it = entries_.find(token);
    if (it == entries_.end() || !it->second.alive) return;
    Entry& entry = it->second;
    if (entry.bound && !entry.owner->target) {
        Drop(token);
        return;
    }
    // Called where it lies: the entry is not erased before the raise is over.
    entry.handler(eventName, isAuto);
}

void TriggerNotification::Raise(const std::string& eventName, bool isAuto) {
    ++raising_;
    // Subscribers added from here on wait for the next raise.
    const engine::EventToken last = lastToken_;
    const auto named = byName_.find(eventName);
    const Tokens* byName = named != byName_.end() ? &named->second : nullptr;
    // The two lists merged by token, so every subscriber runs in subscription order. By index:
    // handlers may append to either list (with larger tokens) while this runs.
    std::size_t i = 0;
    std::size_t j = 0;
    for (;;) {
        // 0 marks a list that has run out; real tokens start at 1. With everyEvent_ {1, 4} and
        // named {2, 3}, the calls go 1, 2, 3, 4.
        const engine::EventToken a = i < everyEvent_.size() ? everyEvent_[i] : 0;
        const engine::EventToken b = byName && j < byName->size() ? (*byName)[j] : 0;
        engine::EventToken next;
        if (a != 0 && (b == 0 || a < b)) {
            next = a;
            ++i;
        } else if (b != 0) {
            next = b;
            ++j;
        } else {
            break;
        }
        // Both lists ascend, so once the smaller head is newer than `last`, everything after it is
        // too.
        if (next > last) break;
        Call(next, eventName, isAuto);
    }
    // A handler may raise again, so only the outermost raise erases.
    if (--raising_ == 0) {
        Tokens dropped;
        dropped.swap(dropped_);
        for (engine::EventToken token : dropped) Erase(token);
    }
}

}  // namespace GameEvents
