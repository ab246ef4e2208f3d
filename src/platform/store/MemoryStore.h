#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/store/KeyValueStore.h"

namespace store {

// A KeyValueStore that lives only as long as the object: the default stores before the app
// installs the SQLite ones, and the stores of test worlds.
class MemoryStore final : public KeyValueStore {
public:
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    int32_t GetInt(std::string_view key, int32_t defaultValue) override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, int32_t value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;

    void Clear() { values_.clear(); }

private:
    std::map<std::string, std::variant<std::string, int32_t>, std::less<>> values_;
};

}  // namespace store
