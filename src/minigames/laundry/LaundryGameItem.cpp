/*
 * Returns the shared garment to a blank state between orders, switches its look and tells whether
 * a treatment is still open on it.
 */
#include "minigames/laundry/LaundryGameItem.h"

#include <algorithm>

void LaundryGameItem::Reset() {
    coinAmount = 0;
    if (spriteRenderer) spriteRenderer->SetEnabled(true);
    transform().localScale = {1, 1};
    if (dialogueCloud) dialogueCloud->SetActive(false);
    gameObject().SetActive(true);
    type = ItemType::none;
    // New orders append to this list, so a treatment left here would carry over into the next
    // garment's order.
    laundryActionsTypes.clear();
}

void LaundryGameItem::SetShirtSprite(int shirtNumber) {
    // A number outside the sprite list keeps the present picture.
    if (spriteRenderer && shirtNumber >= 0 &&
        static_cast<std::size_t>(shirtNumber) < shirtSprites.size())
        spriteRenderer->sprite = shirtSprites[static_cast<std::size_t>(shirtNumber)];
    if (playerAnimator) playerAnimator->SetBool("Shirt2", shirtNumber == 1);
}

bool LaundryGameItem::Needs(LaundryActionType action) const {
    return std::find(laundryActionsTypes.begin(), laundryActionsTypes.end(), action) !=
           laundryActionsTypes.end();
}
