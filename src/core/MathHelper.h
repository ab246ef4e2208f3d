#pragma once

#include <cstdint>
#include <string>

// Display text for numbers; ASCII digits and punctuation only, since the result sits beside
// Persian text that is already in display order.
class MathHelper {
public:
    MathHelper() = delete;

    // Digits grouped by three with ",": -25000 gives "-25,000".
    static std::string GetStringWithComma(int32_t n);
    // Minutes and two-digit seconds, with whole hours in front above one hour:
    // 125 gives 2':05" and 3725 gives 1:2':05". A negative count shows as 0':00".
    static std::string GetTimeString(int32_t totalSeconds);
};
