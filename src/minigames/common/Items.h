#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "economy/Amounts.h"
#include "platform/engine/Random.h"
#include "platform/engine/Reflect.h"

// Kinds of item carried about the workplaces.
enum class ItemType : std::int32_t {
    type1 = 0,
    type2 = 1,
    type3 = 2,
    unknown = 3,
    suspicious = 4,
    repair = 5,
    none = 6,
};

template <>
struct engine::EnumNames<ItemType> {
    static constexpr std::array<std::string_view, 7> names{
        "type1", "type2", "type3", "unknown", "suspicious", "repair", "none"};
};

// The item table of the workplaces (a data asset): the orders are drawn from it.
struct Items {
    struct ItemProperties {
        std::string itemIcon;
        ItemType type = ItemType::none;
        std::int32_t spawnRate = 0;
        std::int32_t minCoinAmount = 0;
        std::int32_t maxCoinAmount = 0;

        static void Describe(engine::Fields<ItemProperties>& f) {
            f.Field("itemIcon", &ItemProperties::itemIcon)
                .Field("type", &ItemProperties::type)
                .Field("spawnRate", &ItemProperties::spawnRate)
                .Field("minCoinAmount", &ItemProperties::minCoinAmount)
                .Field("maxCoinAmount", &ItemProperties::maxCoinAmount)
                .Check([](const ItemProperties& e) { return economy::CoinEntryProblem(e); });
        }
    };

    std::vector<ItemProperties> itemProperties;

    // One value draw of a table entry (an item kind, a treatment): coins uniform in
    // [5 × minCoinAmount, 5 × maxCoinAmount). Loaded tables keep to economy::CoinEntryProblem;
    // whatever it is given, the draw lies in [0, the int32 limit].
    static std::int32_t DrawCoins(std::int32_t minCoinAmount, std::int32_t maxCoinAmount) {
        auto scaled = [](std::int32_t amount) {
            return static_cast<int>(std::clamp<std::int64_t>(
                std::int64_t{kCoinFactor} * amount, 0, std::numeric_limits<std::int32_t>::max()));
        };
        const int low = scaled(minCoinAmount);
        return engine::Random::Range(low, std::max(low, scaled(maxCoinAmount)));
    }
    static constexpr std::int32_t kCoinFactor = 5;

    static void Describe(engine::Fields<Items>& f) {
        f.Field("itemProperties", &Items::itemProperties);
    }
};
