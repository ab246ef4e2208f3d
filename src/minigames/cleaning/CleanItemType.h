/*
 * Defines the tool kinds matched between tools and dirty places.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/engine/Reflect.h"

// The two cleaning tools.
enum class CleanItemType : std::int32_t { glassClean = 0, mop = 1 };

template <>
struct engine::EnumNames<CleanItemType> {
    // Indexed by enum value: 0 is glassClean, 1 is mop.
    static constexpr std::array<std::string_view, 2> names{"glassClean", "mop"};
};
