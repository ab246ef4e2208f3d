// Amounts in data tables are checked as the tables load, and the coin arithmetic under them
// holds at its limits, so no table can wrap or drain the saved balance.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "TestWorld.h"
#include "core/SavedKeys.h"
#include "economy/BoosterDB.h"
#include "economy/CoinSystem.h"
#include "economy/CurrencyDB.h"
#include "interaction/InteractivePoint.h"
#include "minigames/common/Items.h"
#include "minigames/laundry/LaundryActions.h"

namespace {

using nlohmann::json;

// Reads `j` as a T the way a data file is read; the pointer of the first error, or "" if none.
template <class T>
std::string FirstErrorAt(const json& j) {
    // The root pointer is empty, so each level of the table adds its own part to it. Only the
    // first error is returned, and a case with a bad entry therefore breaks one rule that is meant
    // to be found first.
    T record;
    engine::LoadContext c;
    c.file = "data/Table.json";
    engine::FieldCodec<T>::Read(j, record, c, "");
    return c.ok() ? "" : c.errors.front().pointer;
}

json Item(std::int64_t rate, std::int64_t min, std::int64_t max) {
    return {{"itemIcon", "art/coin.svg"},
            {"type", "type1"},
            {"spawnRate", rate},
            {"minCoinAmount", min},
            {"maxCoinAmount", max}};
}

json Treatment(std::int64_t rate, std::int64_t min, std::int64_t max) {
    return {{"actionIcon", "art/coin.svg"},
            {"actionType", "wash"},
            {"spawnRate", rate},
            {"minCoinAmount", min},
            {"maxCoinAmount", max}};
}

// The readers are built first and run later in the loop, so they hold their values by copy; a
// reference to the helper's argument would be dangling by then.
TEST(Amounts, EveryTableOfAmountsRefusesAnEntryOutsideItsRangeNamingTheEntry) {
    struct Case {
        const char* name;
        std::function<std::string()> read;
        const char* pointer;  // "" when the table loads
    };
    // A good item always comes first, so the tested one is at index 1. That shows the pointer
    // names the entry at fault and not simply the first in the table.
    auto items = [](json entry) {
        return [entry] {
            return FirstErrorAt<Items>({{"itemProperties", {Item(1, 1, 2), entry}}});
        };
    };
    auto treatments = [](json entry) {
        return [entry] { return FirstErrorAt<LaundryActions>({{"actionProperties", {entry}}}); };
    };
    auto chest = [](std::int64_t price) {
        return [price] {
            return FirstErrorAt<CurrencyDB>({{"Chests",
                                              {{{"Name", "Chest"},
                                                {"FarsiName", "x"},
                                                {"BuyWithCurrency", "Gem"},
                                                {"Price", price}}}}});
        };
    };
    auto booster = [](std::int64_t value) {
        return [value] {
            return FirstErrorAt<BoosterDB>({{"Boosters",
                                             {{{"Name", "DoubleCoin"},
                                               {"Type", "DoubleCoin"},
                                               {"Value", value},
                                               {"ShowValue", true},
                                               {"Icon", "art/coin.svg"},
                                               {"InfoLine1", ""},
                                               {"InfoLine2", ""}}}}});
        };
    };
    // The record is read by itself and not inside a table, which is why its pointer is just
    // "/CoinPrice" with no index.
    auto price = [](std::int64_t coins) {
        return [coins] {
            return FirstErrorAt<InteractivePoint::BuyItem>(
                {{"Name", "Bread"}, {"CoinPrice", coins}});
        };
    };
    // Values are scaled by 5 when coins are drawn, so a minimum of 500000000 would become
    // 2500000000, more than the int32 limit of 2147483647. A price of 2000000000 does fit in an
    // int32 and is refused all the same. When a range is upside down, the maximum is the field
    // named.
    const Case cases[] = {
        {"items as shipped", items(Item(3, 2, 4)), ""},
        {"an item of one value", items(Item(1, 3, 3)), ""},
        {"item values that would wrap once scaled", items(Item(1, 500000000, 600000000)),
         "/itemProperties/1/minCoinAmount"},
        {"a negative item value", items(Item(1, -100, -50)), "/itemProperties/1/minCoinAmount"},
        {"an item's range upside down", items(Item(1, 6, 2)), "/itemProperties/1/maxCoinAmount"},
        {"treatment values that would wrap", treatments(Treatment(1, 1, 600000000)),
         "/actionProperties/0/maxCoinAmount"},
        {"a negative treatment value", treatments(Treatment(1, -100, -50)),
         "/actionProperties/0/minCoinAmount"},
        {"a chest's price", chest(250), ""},
        {"a negative chest price", chest(-5), "/Chests/0/Price"},
        {"a booster's value", booster(2), ""},
        {"a negative booster value", booster(-2), "/Boosters/0/Value"},
        {"a story price", price(500), ""},
        {"a negative story price", price(-500), "/CoinPrice"},
        {"a story price past every balance", price(2000000000), "/CoinPrice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(), c.pointer);
    }
}

// DrawCoins is called directly here, without the checks made on loading, so it has to hold its
// bounds even for ranges no table would let through.
TEST(Amounts, ADrawStaysWithinTheInt32RangeWhateverItIsGiven) {
    TestWorld w;
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int32_t min, max, low, high;
    };
    // The range 2..4 gives 10 to 19, from 2 * 5 up to 4 * 5 - 1. The huge range is capped at the
    // top of int32, the negative one gives 0, and the upside-down 6..2 always gives its minimum, 6
    // * 5 = 30.
    const Case cases[] = {
        {2, 4, 10, 19},
        {500000000, 600000000, big - 1, big},
        {-100, -50, 0, 0},
        {6, 2, 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        // The draw is random, so it is repeated and checked against bounds instead of one expected
        // value.
        for (int i = 0; i < 20; ++i) {
            const std::int32_t drawn = Items::DrawCoins(c.min, c.max);
            EXPECT_GE(drawn, c.low);
            EXPECT_LE(drawn, c.high);
        }
    }
    EXPECT_EQ(economy::SaturatingAdd(big, 5), big);
    // The lowest int32 is one below -big, so the sum stops there and not at -big; adding past
    // either end never wraps to the other sign.
    EXPECT_EQ(economy::SaturatingAdd(-big, -5), std::numeric_limits<std::int32_t>::min());
}

TEST(Amounts, ANegativeGainIsRefusedWithALine) {
    TestWorld w;
    ASSERT_TRUE(
        w.LoadJson({{"objects", {{{"prefab", "prefabs/CoinHud.json"}, {"name", "CoinHud"}}}}}));
    w.Frames(1);
    const std::string coinKey = std::string("-") + std::string(SavedKeys::Coin);
    // The balance is larger than the amount below: had -485 been added, 665 would be stored, a
    // believable balance that only the comparison with 1150 exposes.
    w.protectedStore.SetInt(coinKey, 1150);
    CoinSystem* coins = CoinSystem::Instance();
    ASSERT_NE(coins, nullptr);
    coins->AddCoin(-485, true);
    coins->AddGem(-3);
    EXPECT_EQ(w.protectedStore.GetInt(coinKey, 0), 1150);
    // Coins and gems are refused separately, each with a line that gives the amount, so a wrong
    // caller can be found from the log.
    EXPECT_EQ(w.Count("refused to add -485 coins"), 1);
    EXPECT_EQ(w.Count("refused to add -3 gems"), 1);
}

}  // namespace
