/*
 * Write accepts an empty batch without calling Apply, and passes a failed Apply's reason to
 * SaveStatus.
 */
#include "platform/store/KeyValueStore.h"

#include "platform/store/SaveStatus.h"

namespace store {

bool KeyValueStore::Write(const WriteBatch& batch) {
    if (batch.empty()) return true;
    std::string why;
    if (Apply(batch, why)) return true;
    SaveStatus::ReportFailure(why);
    return false;
}

}  // namespace store
