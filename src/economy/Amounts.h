#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/Reflect.h"

// The ranges that amounts written in data tables keep to, checked as a table loads: a table
// with an entry outside them does not load, and its error names the file and the entry, so
// no mistake in a table can reach the saved balance.
namespace economy {

// Coins of one entry of a workplace table (an item kind, a treatment), before the table's
// factor: at most half a million a draw.
inline constexpr std::int32_t kMaxEntryCoins = 100'000;
// A price in coins or gems.
inline constexpr std::int32_t kMaxPrice = 10'000'000;
// A booster's value (a factor, seconds).
inline constexpr std::int32_t kMaxBoosterValue = 1'000;

// a + b, held at the int32 limits instead of wrapping.
inline std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A problem at `field` when `value` lies outside [low, high]; none otherwise.
inline engine::FieldProblem OutOfRange(const char* field, std::int64_t value, std::int64_t low,
                                       std::int64_t high) {
    if (value >= low && value <= high) return {};
    return {field, std::to_string(value) + " is outside " + std::to_string(low) + " to " +
                       std::to_string(high)};
}

// The rule of an entry that pays coins drawn from [minCoinAmount, maxCoinAmount]. (Its draw
// weight is the drawing table's to judge: a table without a positive weight is drawn evenly.)
template <class Entry>
engine::FieldProblem CoinEntryProblem(const Entry& e) {
    if (auto p = OutOfRange("minCoinAmount", e.minCoinAmount, 0, kMaxEntryCoins);
        !p.message.empty())
        return p;
    if (e.maxCoinAmount < e.minCoinAmount)
        return {"maxCoinAmount", std::to_string(e.maxCoinAmount) + " is below minCoinAmount " +
                                     std::to_string(e.minCoinAmount)};
    return OutOfRange("maxCoinAmount", e.maxCoinAmount, 0, kMaxEntryCoins);
}

}  // namespace economy
