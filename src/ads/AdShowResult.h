#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Reflect.h"

// The outcome of one request for an ad. Only Showed and Installed earn a reward.
enum class AdShowResult : std::int32_t {
    Failed = 0,           // no ad could be shown
    CancelledByUser = 1,  // closed before its reward was earned
    Showed = 2,           // watched to its reward
    Installed = 3,        // counts as Showed
    ReachLimit = 4,       // today's ads are used up; nothing was shown
};

inline bool IsRewarded(AdShowResult result) {
    return result == AdShowResult::Showed || result == AdShowResult::Installed;
}

// The outcome and the network's name (empty for our adapters).
using AdDone = std::function<void(AdShowResult, const std::string&)>;

template <>
struct engine::EnumNames<AdShowResult> {
    static constexpr std::array<std::string_view, 5> names{"Failed", "CancelledByUser", "Showed",
                                                           "Installed", "ReachLimit"};
};
