/*
 * Names the tool kinds that tools and machines are matched by, with a text for each value.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/engine/Reflect.h"

// The three repair tools.
enum class RepairItemType : std::int32_t { wrench = 0, screwdriver = 1, workGlove = 2 };

template <>
struct engine::EnumNames<RepairItemType> {
    // Indexed by the enum's value, so the order must match: 1 gives "screwdriver".
    static constexpr std::array<std::string_view, 3> names{"wrench", "screwdriver", "workGlove"};
};
