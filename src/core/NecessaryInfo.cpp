/*
 * Fills only the NecessaryValues base from the current settings on waking.
 */
#include "core/NecessaryInfo.h"

void NecessaryInfo::Awake() {
    Register(*this);
    static_cast<NecessaryValues&>(*this) = GameSettings::Current();
}

void NecessaryInfo::OnDestroy() {
    Unregister(*this);
}
