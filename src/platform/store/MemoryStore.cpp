/*
 * Keeps values in a map and the names of unreadable keys in a set, with a key in at most one of
 * them. MarkUnreadable moves a key to the set, and Apply takes it out again on a write or delete.
 * GetString, GetInt and HasKey consult the map alone, so an unreadable key gives the default and
 * counts as not held.
 */
#include "platform/store/MemoryStore.h"

namespace store {

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(defaultValue);
}

int32_t MemoryStore::GetInt(std::string_view key, int32_t defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const auto* i = std::get_if<int32_t>(&it->second)) return *i;
    return defaultValue;
}

bool MemoryStore::HasKey(std::string_view key) {
    return values_.find(key) != values_.end();
}

bool MemoryStore::IsUnreadable(std::string_view key) {
    return unreadable_.find(key) != unreadable_.end();
}

void MemoryStore::MarkUnreadable(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    unreadable_.emplace(key);
}

bool MemoryStore::Apply(const WriteBatch& batch, std::string& why) {
    // Checked before the first op, so a forced failure leaves both containers untouched.
    if (failWrites_) {
        why = failReason_;
        return false;
    }
    // Order matters: SetInt("a", 1) followed by DeleteKey("a") leaves no "a".
    for (const WriteBatch::Op& op : batch.ops()) {
        if (auto it = unreadable_.find(op.key); it != unreadable_.end()) unreadable_.erase(it);
        auto it = values_.find(op.key);
        if (std::holds_alternative<std::monostate>(op.value)) {
            if (it != values_.end()) values_.erase(it);
            continue;
        }
        // The stored variant has no empty alternative, so the op's value is converted by type.
        std::variant<std::string, int32_t> value;
        if (const auto* i = std::get_if<int32_t>(&op.value))
            value = *i;
        else
            value = std::get<std::string>(op.value);
        if (it == values_.end())
            values_.emplace(op.key, std::move(value));
        else
            it->second = std::move(value);
    }
    return true;
}

}  // namespace store
