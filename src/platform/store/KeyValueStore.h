#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace store {

// A persistent key-value store of strings and 32-bit integers. A missing key (or a key that
// holds the other type) reads as the caller's default; neither is an error.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue) = 0;
    // Each set is durable when it returns.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
};

}  // namespace store
