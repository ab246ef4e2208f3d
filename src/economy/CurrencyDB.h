#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/engine/Reflect.h"

// The currency table. Only the currency kinds live here so far; the kind's name is what the
// analytics service receives.
struct CurrencyDB {
    enum class CurrencyType : std::int32_t { Coin = 0, Gem = 1 };
};

template <>
struct engine::EnumNames<CurrencyDB::CurrencyType> {
    static constexpr std::array<std::string_view, 2> names{"Coin", "Gem"};
};
