/*
 * Keeps the booster table in a single instance loaded on demand, while the owned counts live apart
 * from it in UserData, under keys built from each booster's Name. Spending finds the first entry
 * of a type, reads its count and stores it one lower. The table itself is not changed by this,
 * which is why these methods are const.
 */
#include "economy/BoosterDB.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "core/SavedKeys.h"
#include "core/UserData.h"
#include "economy/DataBase.h"

namespace {

std::unique_ptr<BoosterDB>& Loaded() {
    static std::unique_ptr<BoosterDB> loaded;
    return loaded;
}

}  // namespace

std::int32_t BoosterDB::Booster::Count() const {
    return UserData::GetInt(SavedKeys::BoosterCountKey(Name), 0);
}

void BoosterDB::Booster::SetCount(std::int32_t count) const {
    UserData::SetInt(SavedKeys::BoosterCountKey(Name), count);
}

BoosterDB& BoosterDB::Instance() {
    return LoadDataBase(Loaded(), "DataBases/BoosterDB");
}

// Pointers from GetBooster dangle after this, since they point into the dropped table.
void BoosterDB::Reset() {
    Loaded().reset();
}

const BoosterDB::Booster* BoosterDB::GetBooster(BoosterType type) const {
    for (const Booster& b : Boosters) {
        if (b.Type == type) return &b;
    }
    return nullptr;
}

bool BoosterDB::UseBooster(BoosterType type) const {
    const Booster* b = GetBooster(type);
    if (!b) return false;
    const std::int32_t count = b->Count();
    // A count of 1 is spent down to 0; a count of 0 or less is refused.
    if (count - 1 < 0) return false;
    b->SetCount(count - 1);
    return true;
}

void BoosterDB::AddTestBoosters() const {
    for (const Booster& b : Boosters) {
        // Saturates rather than wrapping into a negative count.
        const std::int64_t count = static_cast<std::int64_t>(b.Count()) + 5;
        b.SetCount(static_cast<std::int32_t>(
            std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max())));
    }
}
