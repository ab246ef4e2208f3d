#include "minigames/common/Player.h"

#include "platform/render/SpriteRenderer.h"

void GameItem::OnDisable() { transform().SetPosition(firstPos); }

void Player::Awake() {
    engine::Animator* found = nullptr;
    for (const auto& child : gameObject().Children()) {
        if ((found = child->GetComponentInChildren<engine::Animator>(true))) break;
    }
    animator = found;
}

void Player::Start() { playerWallet = GetComponent<PlayerWallet>(); }

void Player::SetupItem(GameItem* newItem) {
    if (animator) {
        animator->SetTrigger("Pick");
        animator->SetBool("Carry", true);
    }
    currentItem = newItem;
    if (!newItem) return;
    if (auto* picture = newItem->GetComponent<engine::SpriteRenderer>()) picture->SetEnabled(false);
}

void Player::CallForNewOrder() {
    if (dialogueCloud) dialogueCloud->SetActive(false);
    if (GameItem* item = currentItem.Get()) {
        // Back home and ready to be seen when it is next handed out.
        if (auto* picture = item->GetComponent<engine::SpriteRenderer>()) picture->SetEnabled(true);
        item->gameObject().SetActive(false);
    }
    currentItem = nullptr;
    OnItemDelivered.Raise();
}

void Player::IncreaseCoins() {
    if (playerWallet && currentItem) playerWallet->IncreaseCoins(currentItem->CoinAmount());
}

void Player::GivePackage() {
    if (!animator) return;
    animator->SetTrigger("Give");
    animator->SetBool("Carry", false);
}

void Player::SetAnimatorDirtyParameter(bool isDirty) {
    if (animator) animator->SetBool("Dirty", isDirty);
}

void Player::PlayDialogue(AudioDialogueType dialogueType) {
    if (playerAudio) playerAudio->PlayDialogue(dialogueType);
}
