#include "minigames/laundry/LaundryGameItem.h"

#include <algorithm>

#include "platform/engine/Random.h"

std::int32_t DrawLaundryCoins(std::int32_t minCoinAmount, std::int32_t maxCoinAmount) {
    return engine::Random::Range(LaundryActions::kCoinFactor * minCoinAmount,
                                 LaundryActions::kCoinFactor * maxCoinAmount);
}

void LaundryGameItem::Reset() {
    coinAmount = 0;
    if (spriteRenderer) spriteRenderer->SetEnabled(true);
    transform().localScale = {1, 1};
    if (dialogueCloud) dialogueCloud->SetActive(false);
    gameObject().SetActive(true);
    type = ItemType::none;
    laundryActionsTypes.clear();
}

void LaundryGameItem::SetShirtSprite(int shirtNumber) {
    if (spriteRenderer && shirtNumber >= 0 && static_cast<std::size_t>(shirtNumber) < shirtSprites.size())
        spriteRenderer->sprite = shirtSprites[static_cast<std::size_t>(shirtNumber)];
    if (playerAnimator) playerAnimator->SetBool("Shirt2", shirtNumber == 1);
}

bool LaundryGameItem::Needs(LaundryActionType action) const {
    return std::find(laundryActionsTypes.begin(), laundryActionsTypes.end(), action) !=
           laundryActionsTypes.end();
}
