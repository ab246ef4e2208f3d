#include "addons/AdditiveBase.h"

#include "addons/AdditiveSystem.h"
#include "interaction/StreetHost.h"

void AdditiveBase::Init() {
    if (AdditiveSystem* system = AdditiveSystem::Instance()) system->AdditivieBaseLoaded(*this);
}

void AdditiveBase::EndAdditive(bool isDone) {
    if (AdditiveSystem* system = AdditiveSystem::Instance()) system->Hide(*this, isDone);
}

void AdditiveBase::PlayAmbience(AmbientOtherType type) {
    if (StreetHost* host = StreetHost::Instance()) host->PlayAmbience(static_cast<int>(type));
}
