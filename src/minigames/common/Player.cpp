#include "minigames/common/Player.h"
#include "minigames/common/GameItem.h"

#include <string>

#include "minigames/common/Timer.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/SpriteRenderer.h"

void GameItem::OnDisable() {
    transform().SetPosition(firstPos);
}

void Player::Awake() {
    engine::Animator* found = nullptr;
    for (const auto& child : gameObject().Children()) {
        if ((found = child->GetComponentInChildren<engine::Animator>(true))) break;
    }
    animator = found;
}

void Player::Start() {
    playerWallet = GetComponent<PlayerWallet>();
    round_ = world().FindObjectOfType<Timer>();
}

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
    if (!playerWallet || !currentItem) return;
    // Leaving the game-over panel lets time run while the black page falls, and a parcel's
    // removal still waiting then would pay past the income the panel has told.
    if (const Timer* clock = round_.Get(); clock && clock->IsOver()) {
        engine::Log::Info("Player: the round is over; " +
                          std::to_string(currentItem->CoinAmount()) + " coins are not paid");
        return;
    }
    playerWallet->IncreaseCoins(currentItem->CoinAmount());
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
