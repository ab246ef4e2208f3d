/*
 * Moves a tool between its rack and the figure: Pick hands the tool to RepairMan and then hides
 * its own object, and RepairMan calls GiveBackItem once another tool takes its place.
 */
#include "minigames/repair/RepairItem.h"

#include "minigames/repair/RepairMan.h"

void RepairItem::Describe(engine::Fields<RepairItem>& f) {
    f.Field("repairMan", &RepairItem::repairMan)
        .Field("Type", &RepairItem::type)
        .Field("generalAnimParameter", &RepairItem::generalAnimParameter)
        .Field("repairingAnimParameter", &RepairItem::repairingAnimParameter)
        .Field("actionSprite", &RepairItem::actionSprite)
        .Action("Pick", &RepairItem::Pick)
        .Action("GiveBackItem", &RepairItem::GiveBackItem);
}

void RepairItem::Pick() {
    if (repairMan) repairMan->SetCurrentRepairItem(this);
    gameObject().SetActive(false);
}

void RepairItem::GiveBackItem() {
    gameObject().SetActive(true);
}
