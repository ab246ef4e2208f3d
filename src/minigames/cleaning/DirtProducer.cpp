/*
 * Runs a place through clean, dirty and resting, led by what the camera sees. Leaving the view may
 * make it dirty, or lists it for the cleaner's arrows if it already is; coming into view takes it
 * off that list. TryGenerateDirt applies the chance and the limits, EnableDirt and DisableDirt
 * switch the state and the total, and the clean button fades the picture in between. The counts
 * live in the cleaner, so places wired to the same one share them.
 */
#include "minigames/cleaning/DirtProducer.h"

#include "addons/TutManager.h"
#include "minigames/cleaning/Cleaner.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

void DirtProducer::Describe(engine::Fields<DirtProducer>& f) {
    f.Field("audioSource", &DirtProducer::audioSource)
        .Field("dirtProducerType", &DirtProducer::dirtProducerType)
        .Field("fillBarPos", &DirtProducer::fillBarPos)
        .Field("myDirt", &DirtProducer::myDirt)
        .Field("decreaseDirtAlphaSpeed", &DirtProducer::decreaseDirtAlphaSpeed)
        .Field("errorSprite", &DirtProducer::errorSprite)
        .Field("neededCleanType", &DirtProducer::neededCleanType)
        .Field("cleaner", &DirtProducer::cleaner)
        .Field("dirtIndicator", &DirtProducer::dirtIndicator)
        .Field("myNeighbours", &DirtProducer::myNeighbours)
        .Field("shouldBeFirstPollutedForTut", &DirtProducer::shouldBeFirstPollutedForTut)
        .Field("maxDirtAlpha", &DirtProducer::maxDirtAlpha)
        .Field("maxTotalDirtyPlaces", &DirtProducer::maxTotalDirtyPlaces);
}

DirtCounts* DirtProducer::Counts() const {
    return cleaner ? &cleaner->dirtCounts : nullptr;
}

void DirtProducer::Start() {
    // Found before ApplyAlpha, which does nothing without it.
    myDirtSprite = myDirt ? myDirt->GetComponent<engine::SpriteRenderer>() : nullptr;
    dirtAlpha = maxDirtAlpha;
    ApplyAlpha();
    if (TutManager::IsPending() && shouldBeFirstPollutedForTut) EnableDirt();
}

void DirtProducer::OnBecameInvisible() {
    if (isDirty) {
        if (cleaner) cleaner->AddDirtProducer(this);
        return;
    }
    if (TutManager::IsPending()) return;
    // One dirty neighbour is enough to keep this place clean.
    for (const auto& n : myNeighbours) {
        if (n && n->IsDirty()) return;
    }
    TryGenerateDirt();
}

void DirtProducer::OnBecameVisible() {
    if (!isDirty) return;
    if (dirtIndicator) dirtIndicator->SetActive(true);
    if (cleaner) cleaner->RemoveDirtProducer(this);
}

bool DirtProducer::TryGenerateDirt() {
    if (engine::Random::Range(0, 3) == 0) return false;
    if (!canBeDirty) return false;
    DirtCounts* counts = Counts();
    if (!counts || counts->totalDirtyPlaces >= maxTotalDirtyPlaces) return false;
    if (dirtProducerType == 1) {
        // Tested before counting, so > 1 lets a second one through and stops the third. The row is
        // shared by both glass kinds: a type 1 and then a type 2 bring it to 2, and this method
        // refuses glass places until a floor one sets it back to 0.
        if (counts->dirtyPlacesAmountType1 > 1 || counts->glassCleanDirtsInRow > 1) return false;
        EnableDirt();
        ++counts->dirtyPlacesAmountType1;
    } else if (dirtProducerType == 2) {
        if (counts->dirtyPlacesAmountType2 > 1 || counts->glassCleanDirtsInRow > 1) return false;
        EnableDirt();
        ++counts->dirtyPlacesAmountType2;
    } else {
        if (counts->mopDirtsInRow > 1) return false;
        EnableDirt();
        ++counts->mopDirtsInRow;
        counts->glassCleanDirtsInRow = 0;
        return true;
    }
    ++counts->glassCleanDirtsInRow;
    counts->mopDirtsInRow = 0;
    return true;
}

void DirtProducer::EnableDirt() {
    engine::Log::Info("Dirt: " + gameObject().name);
    if (cleaner) {
        cleaner->AddDirtProducer(this);
        cleaner->PlayDialogue(AudioDialogueType::placeAdded);
    }
    // The total is counted here for every way of getting dirty; the count by kind is left to the
    // caller.
    if (DirtCounts* counts = Counts()) ++counts->totalDirtyPlaces;
    dirtAlpha = maxDirtAlpha;
    ApplyAlpha();
    if (myDirt) myDirt->SetActive(true);
    isDirty = true;
    // Stays false until the rest after the next cleaning is over.
    canBeDirty = false;
}

void DirtProducer::DisableDirt() {
    if (myDirt) myDirt->SetActive(false);
    isDirty = false;
    if (cleaner) {
        cleaner->RemoveDirtProducer(this);
        cleaner->PlayDialogue(AudioDialogueType::placeRemoved);
    }
    if (dirtIndicator) dirtIndicator->SetActive(false);
    // Never below 0: a place made dirty by the tutorial was not counted by its kind.
    auto down = [](int& count) { count = count > 0 ? count - 1 : 0; };
    if (DirtCounts* counts = Counts()) {
        if (dirtProducerType == 2) down(counts->dirtyPlacesAmountType2);
        if (dirtProducerType == 1) down(counts->dirtyPlacesAmountType1);
        // The in-a-row counts are left alone: they follow the order in which places got dirty, not
        // how many still are.
        down(counts->totalDirtyPlaces);
    }
    Invoke(kRestSeconds, [this] { canBeDirty = true; });
}

void DirtProducer::ReduceDirtAlpha(float seconds) {
    // At the defaults, one second of work takes the opacity from 0.6 to 0.37.
    dirtAlpha -= decreaseDirtAlphaSpeed * seconds;
    if (dirtAlpha < 0) dirtAlpha = 0;
    ApplyAlpha();
}

void DirtProducer::ResetDirtAlpha() {
    dirtAlpha = maxDirtAlpha;
    ApplyAlpha();
}

void DirtProducer::ApplyAlpha() {
    if (myDirtSprite) myDirtSprite->color = {1, 1, 1, dirtAlpha};
}

void DirtProducer::ActivateErrorSprite() {
    // While the mark is up a new wrong try is ignored, so timers don't pile up.
    if (!errorSprite || errorSprite->activeSelf()) return;
    errorSprite->SetActive(true);
    Invoke(kErrorSeconds, [this] {
        if (errorSprite) errorSprite->SetActive(false);
        ResetDirtAlpha();
    });
}
