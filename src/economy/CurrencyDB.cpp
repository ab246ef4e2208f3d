/*
 * Holds the currency table in a single slot and sells its chests for gems. Buy validates the offer
 * itself and answers false on refusal; otherwise CoinSystem takes the price and answers the
 * callback.
 */
#include "economy/CurrencyDB.h"

#include <memory>

#include "economy/CoinSystem.h"
#include "economy/DataBase.h"
#include "platform/engine/Log.h"

namespace {

std::unique_ptr<CurrencyDB>& Loaded() {
    static std::unique_ptr<CurrencyDB> loaded;
    return loaded;
}

}  // namespace

CurrencyDB& CurrencyDB::Instance() {
    return LoadDataBase(Loaded(), "DataBases/CurrencyDB");
}

void CurrencyDB::Reset() {
    // Destroys the table, so references obtained earlier from Instance must not be used
    // afterwards.
    Loaded().reset();
}

void CurrencyDB::Buy(int type, int index, std::function<void(bool)> result) const {
    auto answer = [&](bool ok) {
        if (result) result(ok);
    };
    if (type != kChestType || index < 0 || static_cast<std::size_t>(index) >= Chests.size()) {
        engine::Log::Error("CurrencyDB: no offer " + std::to_string(index) + " on page " +
                           std::to_string(type));
        return answer(false);
    }
    CoinSystem* coins = CoinSystem::Instance();
    if (!coins) {
        engine::Log::Error("CurrencyDB: no coin system to pay with");
        return answer(false);
    }
    // The callback is moved away here, so `answer` must not be called past this point.
    coins->UseGem(Chests[static_cast<std::size_t>(index)].Price, true, std::move(result));
}
