/*
 * Picking a tool tells the cleaner first, which gives back the tool held before, and then switches
 * the picked one off; dirt pictures turn to a new angle at each switch-on.
 */
#include "minigames/cleaning/CleanItem.h"

#include "minigames/cleaning/Cleaner.h"
#include "platform/engine/Random.h"

void CleanItem::Describe(engine::Fields<CleanItem>& f) {
    f.Field("cleaner", &CleanItem::cleaner)
        .Field("Type", &CleanItem::type)
        .Field("generalAnimParameter", &CleanItem::generalAnimParameter)
        .Field("cleaningAnimParameter", &CleanItem::cleaningAnimParameter)
        .Field("actionSprite", &CleanItem::actionSprite)
        .Action("Pick", &CleanItem::Pick)
        .Action("GiveBackCleanItem", &CleanItem::GiveBackCleanItem);
}

void CleanItem::Pick() {
    if (cleaner) cleaner->SetCurrentCleanItem(this);
    gameObject().SetActive(false);
}

void CleanItem::GiveBackCleanItem() {
    // The cleaner calls this when another tool takes this one's place.
    gameObject().SetActive(true);
}

void DirtRandomRotator::OnEnable() {
    transform().localRotation = engine::Random::Range(minRot, maxRot);
}
