#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace store {

// Sets and deletes that belong together (a balance and its companion, an episode and its
// checkpoint), kept by a store as one transaction: after a crash or a kill at any instant the
// store holds either all of them or none.
class WriteBatch {
public:
    // No value: the key is deleted.
    using Value = std::variant<std::monostate, int32_t, std::string>;
    struct Op {
        std::string key;
        Value value;
    };

    WriteBatch& SetString(std::string_view key, std::string_view value) {
        ops_.push_back({std::string(key), std::string(value)});
        return *this;
    }
    WriteBatch& SetInt(std::string_view key, int32_t value) {
        ops_.push_back({std::string(key), value});
        return *this;
    }
    WriteBatch& DeleteKey(std::string_view key) {
        ops_.push_back({std::string(key), std::monostate{}});
        return *this;
    }

    // In the order given; a later op on the same key wins.
    const std::vector<Op>& ops() const { return ops_; }
    bool empty() const { return ops_.empty(); }

private:
    std::vector<Op> ops_;
};

// A persistent key-value store of strings and 32-bit integers. A missing key (or a key that
// holds the other type) reads as the caller's default; neither is an error.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    // True when the key holds a value that cannot be read at all (damaged or edited bytes of a
    // protected value): present, unlike a missing key, yet reading as the caller's default.
    virtual bool IsUnreadable(std::string_view key) = 0;

    // Keeps every op of `batch` as one transaction, durable when this returns true. On false
    // nothing of it was kept, and the failure is noted in SaveStatus.
    bool Write(const WriteBatch& batch);

    // Each of these is a batch of one.
    bool SetString(std::string_view key, std::string_view value) {
        return Write(WriteBatch().SetString(key, value));
    }
    bool SetInt(std::string_view key, int32_t value) {
        return Write(WriteBatch().SetInt(key, value));
    }
    bool DeleteKey(std::string_view key) { return Write(WriteBatch().DeleteKey(key)); }

protected:
    // All or nothing; on failure `why` says why (without any value).
    virtual bool Apply(const WriteBatch& batch, std::string& why) = 0;
};

}  // namespace store
