/*
 * Passes a visit's start, end and ambience requests on to the additive system or the street host.
 * When the one needed does not exist, the request is silently dropped.
 */
#include "addons/AdditiveBase.h"

#include "addons/AdditiveSystem.h"
#include "interaction/StreetHost.h"
#include "story/EventManager.h"

void AdditiveBase::Init() {
    if (AdditiveSystem* system = AdditiveSystem::Instance()) system->AdditivieBaseLoaded(*this);
}

void AdditiveBase::EndAdditive(bool isDone) {
    if (AdditiveSystem* system = AdditiveSystem::Instance()) system->Hide(*this, isDone);
}

void AdditiveBase::PlayAmbience(AmbientOtherType type) {
    if (StreetHost* host = StreetHost::Instance()) host->PlayAmbience(static_cast<int>(type));
}

void AdditiveBase::RecordOnce(const std::string& name) {
    GameEvents::EventManager* events = GameEvents::EventManager::Instance();
    // The check and the add belong together: the name is looked up first.
    if (!events || name.empty() || events->IsExistEvent(name)) return;
    events->AddEvent(name, false);
}
