/*
 * Copies the current build settings into the component and publishes it as the instance.
 */
#include "core/NecessaryInfo.h"

void NecessaryInfo::Awake() {
    _refrence = this;
    static_cast<NecessaryValues&>(*this) = GameSettings::Current();
}

void NecessaryInfo::OnDestroy() {
    if (_refrence == this) _refrence = nullptr;
}
