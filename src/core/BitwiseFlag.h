#pragma once

#include <array>
#include <cstdint>
#include <string>

// Up to 31 on/off switches packed into one stored integer; 31 rather than 32 so that every
// combination is a non-negative int32.
class BitwiseFlag {
public:
    static constexpr int CAPACITY = 31;

    // Assignable view of one switch, returned by the non-const indexer.
    class Switch {
    public:
        operator bool() const { return owner_.Get(index_); }
        Switch& operator=(bool value) {
            owner_.Set(index_, value);
            return *this;
        }
        Switch& operator=(const Switch& other) { return *this = static_cast<bool>(other); }
        Switch(const Switch&) = default;

    private:
        friend class BitwiseFlag;
        Switch(BitwiseFlag& owner, int index) : owner_(owner), index_(index) {}
        BitwiseFlag& owner_;
        int index_;
    };

    BitwiseFlag() = default;

    // Indexes outside 0..30 throw std::out_of_range("<index>is out of range") and change nothing.
    bool Get(int index) const;
    void Set(int index, bool value);
    bool operator[](int index) const { return Get(index); }
    Switch operator[](int index);

    int32_t ToInt() const;
    // Switch i is bit i of `value`; a negative value gives all switches clear.
    static BitwiseFlag FromInt(int32_t value);
    // Switch 30 first, switch 0 last, then "=" and ToInt(): e.g. "0...0101=5".
    std::string ToString() const;
    void ResetAll();

private:
    std::array<bool, CAPACITY> flags{};
};
