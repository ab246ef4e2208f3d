#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CurrencyType.h"
#include "economy/Amounts.h"
#include "platform/engine/Reflect.h"

// The currency table: the kinds of balance (a kind's name is what the analytics service
// receives) and the chests offered for gems. The table is a data asset, loaded on first use
// from "DataBases/CurrencyDB" and kept.
struct CurrencyDB {
    using CurrencyType = ::CurrencyType;

    struct CurrencyBuyPack {
        std::string Name;
        std::string FarsiName;  // Persian in reading order, shaped where it is shown
        CurrencyType BuyWithCurrency = CurrencyType::Gem;
        std::int32_t Price = 0;
        std::int32_t Coins = 0;  // what the chest holds, paid when it is bought

        static void Describe(engine::Fields<CurrencyBuyPack>& f) {
            f.Field("Name", &CurrencyBuyPack::Name)
                .Field("FarsiName", &CurrencyBuyPack::FarsiName)
                .Field("BuyWithCurrency", &CurrencyBuyPack::BuyWithCurrency)
                .Field("Price", &CurrencyBuyPack::Price)
                .Field("Coins", &CurrencyBuyPack::Coins)
                .Check([](const CurrencyBuyPack& e) {
                    if (auto p = economy::OutOfRange("Price", e.Price, 0, economy::kMaxPrice);
                        !p.message.empty())
                        return p;
                    return economy::OutOfRange("Coins", e.Coins, 0, economy::kMaxPrice);
                });
        }
    };

    // The shop page code of a chest.
    static constexpr int kChestType = 2;

    std::vector<CurrencyBuyPack> Chests;

    // The loaded asset; an empty table (and an error line) when the asset cannot be read.
    static CurrencyDB& Instance();
    // Forgets the loaded asset (a new test world).
    static void Reset();

    // Pays for offer `index` of the page `type`; `result` gets whether it was paid. Only
    // chests (type 2) are sold here; anything else, or an index outside the table, is refused.
    void Buy(int type, int index, std::function<void(bool)> result) const;

    static void Describe(engine::Fields<CurrencyDB>& f) { f.Field("Chests", &CurrencyDB::Chests); }
};
