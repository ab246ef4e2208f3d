/*
 * Keeps each switch as its own bool and builds the packed number only in ToInt, with FromInt as
 * its inverse.
 */
#include "core/BitwiseFlag.h"

#include <stdexcept>

namespace {

// Runs before each cast to size_t, where a negative index would turn into a huge one.
void CheckIndex(int index) {
    if (index < 0 || index >= BitwiseFlag::CAPACITY)
        throw std::out_of_range(std::to_string(index) + "is out of range");
}

}  // namespace

bool BitwiseFlag::Get(int index) const {
    CheckIndex(index);
    return flags[static_cast<size_t>(index)];
}

void BitwiseFlag::Set(int index, bool value) {
    CheckIndex(index);
    flags[static_cast<size_t>(index)] = value;
}

BitwiseFlag::Switch BitwiseFlag::operator[](int index) {
    CheckIndex(index);
    // The Switch holds a reference to this object, so it must not outlive it.
    return Switch(*this, index);
}

int32_t BitwiseFlag::ToInt() const {
    int32_t value = 0;
    for (int i = 0; i < CAPACITY; ++i) {
        if (flags[static_cast<size_t>(i)]) value |= int32_t{1} << i;
    }
    return value;
}

BitwiseFlag BitwiseFlag::FromInt(int32_t value) {
    BitwiseFlag result;
    if (value < 0) return result;
    for (int i = 0; i < CAPACITY; ++i) {
        // With negatives returned above, the remainder is 0 or 1: 5 sets switches 0 and 2 and
        // leaves the rest clear.
        result.flags[static_cast<size_t>(i)] = value % 2 == 1;
        value >>= 1;
    }
    return result;
}

std::string BitwiseFlag::ToString() const {
    std::string text;
    text.reserve(CAPACITY + 12);
    for (int i = CAPACITY - 1; i >= 0; --i) text += flags[static_cast<size_t>(i)] ? '1' : '0';
    text += '=';
    text += std::to_string(ToInt());
    return text;
}

void BitwiseFlag::ResetAll() {
    flags.fill(false);
}
