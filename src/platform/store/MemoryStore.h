#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "platform/store/KeyValueStore.h"

namespace store {

// A KeyValueStore that lives only as long as the object: the default stores before the app
// installs the SQLite ones, and the stores of test worlds. Tests can make its writes fail and
// mark a key's value as unreadable, as a full disk or a damaged file would.
class MemoryStore final : public KeyValueStore {
public:
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    int32_t GetInt(std::string_view key, int32_t defaultValue) override;
    bool HasKey(std::string_view key) override;
    bool IsUnreadable(std::string_view key) override;

    void Clear() {
        values_.clear();
        unreadable_.clear();
    }
    // From now on every write fails (with `why`) and keeps nothing, until called with false.
    void FailWrites(bool fail, std::string why = "the disk is full") {
        failWrites_ = fail;
        failReason_ = std::move(why);
    }
    // The key now holds a value that cannot be read, until it is written or deleted.
    void MarkUnreadable(std::string_view key);

protected:
    bool Apply(const WriteBatch& batch, std::string& why) override;

private:
    std::map<std::string, std::variant<std::string, int32_t>, std::less<>> values_;
    std::set<std::string, std::less<>> unreadable_;
    bool failWrites_ = false;
    std::string failReason_;
};

}  // namespace store
