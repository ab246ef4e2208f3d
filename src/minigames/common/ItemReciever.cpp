/*
 * Decides whether the carried item may be handed over here, then carries out the delivery.
 * CanInteract has to run before OnInteract, because it stores the player's item in
 * playerCurrentItem and OnInteract judges that stored item. A delivery either pays or counts a
 * wrong choice; both ways end with the dialogue, the give animation and a call for a new order.
 */
#include "minigames/common/ItemReciever.h"

#include "addons/TutManager.h"

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kRed{1, 0.35f, 0.35f, 1};
constexpr engine::Color kGreen{0.4f, 1, 0.45f, 1};

}  // namespace

void ItemReciever::Tint(engine::Color color) {
    if (labelWindow) labelWindow->color = color;
}

bool ItemReciever::CanInteract() {
    playerCurrentItem = player ? player->GetCurrentItem() : nullptr;
    if (!playerCurrentItem) return false;
    const bool pending = TutManager::IsPending();
    const ItemType type = playerCurrentItem->Type();
    // A wrong item is refused here before any tint, so red appears only outside the tutorial.
    if (pending && type != recieveItemType) return false;
    if (type != recieveItemType) {
        Tint(kRed);
        return true;
    }
    if (pending) {
        if (type == ItemType::type2) TutManager::StepTo(mySecondDialogueIndex);
        if (type == ItemType::type3) TutManager::StepTo(3);
    }
    Tint(kGreen);
    return true;
}

void ItemReciever::OnInteract() {
    if (!playerCurrentItem || !player) return;
    if (playerCurrentItem->Type() == recieveItemType) {
        if (TutManager::IsPending()) {
            if (recieveItemType == ItemType::type3) TutManager::StepTo(4);
            if (recieveItemType == ItemType::type2) TutManager::StepTo(myDialogueIndex);
        }
        // The amount comes from the player's current item, so this must precede CallForNewOrder,
        // which clears it.
        player->IncreaseCoins();
    } else {
        if (errorSprite) {
            errorSprite->SetActive(true);
            // The callback keeps its own reference, so a mark destroyed during the wait is
            // skipped.
            engine::Ref<engine::GameObject> mark = errorSprite;
            Invoke(kErrorSeconds, [mark] {
                if (mark) mark->SetActive(false);
            });
        }
        player->AddWrongChoice();
    }
    player->PlayDialogue(dialogueType);
    player->GivePackage();
    player->CallForNewOrder();
    OnCancleInteraction();
}

void ItemReciever::OnCancleInteraction() {
    Tint(kWhite);
}
