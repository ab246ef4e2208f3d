#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/engine/Reflect.h"

// The two currencies of the saved balance, by the values stored and reported for them. The
// economy's tables and the analytics front below it both speak of them.
enum class CurrencyType : std::int32_t { Coin = 0, Gem = 1 };

template <>
struct engine::EnumNames<CurrencyType> {
    static constexpr std::array<std::string_view, 2> names{"Coin", "Gem"};
};
