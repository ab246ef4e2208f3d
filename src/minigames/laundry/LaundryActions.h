#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "economy/Amounts.h"
#include "platform/engine/Reflect.h"

// The treatments a garment may need in the laundry.
enum class LaundryActionType : std::int32_t { sew = 0, dryClean = 1, wash = 2, none = 3 };

template <>
struct engine::EnumNames<LaundryActionType> {
    static constexpr std::array<std::string_view, 4> names{"sew", "dryClean", "wash", "none"};
};

// The treatment table (a data asset): the orders are drawn from it. A treatment is worth
// Items::DrawCoins of its range.
struct LaundryActions {
    struct ActionProperties {
        std::string actionIcon;  // on the order bubble and on the action button
        LaundryActionType actionType = LaundryActionType::none;
        std::int32_t spawnRate = 0;  // carried by the data; the laundry does not read it
        std::int32_t minCoinAmount = 0;
        std::int32_t maxCoinAmount = 0;

        static void Describe(engine::Fields<ActionProperties>& f) {
            f.Field("actionIcon", &ActionProperties::actionIcon)
                .Field("actionType", &ActionProperties::actionType)
                .Field("spawnRate", &ActionProperties::spawnRate)
                .Field("minCoinAmount", &ActionProperties::minCoinAmount)
                .Field("maxCoinAmount", &ActionProperties::maxCoinAmount)
                .Check([](const ActionProperties& e) { return economy::CoinEntryProblem(e); });
        }
    };

    std::vector<ActionProperties> actionProperties;

    static void Describe(engine::Fields<LaundryActions>& f) {
        f.Field("actionProperties", &LaundryActions::actionProperties);
    }
};
