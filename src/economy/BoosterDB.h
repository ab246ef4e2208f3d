#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "economy/Amounts.h"
#include "platform/engine/Reflect.h"

// The boosters the player can own, a data asset loaded on first use from
// "DataBases/BoosterDB". Counts live only in the saved state (per profile).
struct BoosterDB {
    enum class BoosterType : std::int32_t { DoubleCoin = 0, ExtraPatience = 1, ShowItemsInfo = 2 };

    struct Booster {
        std::string Name;  // part of the stored key of the count
        BoosterType Type = BoosterType::DoubleCoin;
        std::int32_t Value = 0;
        bool ShowValue = false;
        std::string Icon;
        std::string InfoLine1;
        std::string InfoLine2;

        std::int32_t Count() const;
        void SetCount(std::int32_t count) const;

        static void Describe(engine::Fields<Booster>& f) {
            f.Field("Name", &Booster::Name)
                .Field("Type", &Booster::Type)
                .Field("Value", &Booster::Value)
                .Field("ShowValue", &Booster::ShowValue)
                .Field("Icon", &Booster::Icon)
                .Field("InfoLine1", &Booster::InfoLine1)
                .Field("InfoLine2", &Booster::InfoLine2)
                .Check([](const Booster& e) {
                    return economy::OutOfRange("Value", e.Value, 0, economy::kMaxBoosterValue);
                });
        }
    };

    std::vector<Booster> Boosters;

    static BoosterDB& Instance();
    static void Reset();

    // The first booster of that type, or nullptr.
    const Booster* GetBooster(BoosterType type) const;
    // Spends one; false (nothing changes) without a booster of that type or with none left.
    bool UseBooster(BoosterType type) const;
    void AddTestBoosters() const;

    static void Describe(engine::Fields<BoosterDB>& f) {
        f.Field("Boosters", &BoosterDB::Boosters);
    }
};

template <>
struct engine::EnumNames<BoosterDB::BoosterType> {
    static constexpr std::array<std::string_view, 3> names{"DoubleCoin", "ExtraPatience",
                                                           "ShowItemsInfo"};
};
