/*
 * Runs one treatment station from the moment the figure steps up until it may walk again.
 * CanInteract stores the carried garment, OnInteract starts the CheckPackage routine on that same
 * garment, and the routine takes it in, waits, hands it back and strikes the treatment off its
 * list. When this empties the list, the station also gives the garment its finished kind and adds
 * to its value. The working flag spans the time between taking in and handing back, and keeps a
 * second job from starting meanwhile.
 */
#include "minigames/laundry/LaundryItemActor.h"

#include <algorithm>

#include "addons/TutManager.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace {

void MoveTutorialOn() {
    if (TutManager* t = TutManager::Instance()) t->ShowNextText();
}

}  // namespace

void LaundryItemActor::Start() {
    mySprite = GetComponent<engine::SpriteRenderer>();
    engine::GameObject* bubble = itemDialogueBubble.Get();
    itemBubbleSprite = bubble && !bubble->Children().empty()
                           ? bubble->Children().front()->GetComponent<engine::SpriteRenderer>()
                           : nullptr;
    mover = player ? player->GetComponent<Mover>() : nullptr;
    // Without a kind to choose, a garment finished here could not be delivered as the right
    // kind anywhere; it still goes back to the figure so the round goes on.
    if (actorItems.itemProperties.empty())
        engine::Log::Error("LaundryItemActor: " + gameObject().name +
                           " has no finished kinds to choose from");
}

// The machine's sound loops and plays in real time, while its work waits on game time: with
// time stopped (the pause panel, the round's end) the machine is still and so is its sound.
void LaundryItemActor::Update() {
    engine::AudioSource* sound = audioSource.Get();
    if (!working_ || !sound) return;
    const bool stopped = engine::Time::timeScale() == 0;
    if (stopped && sound->clipPlaying()) {
        // The flag records that the stop happened here, so only a sound silenced by stopped time
        // is started again, and only once.
        sound->Stop();
        silenced_ = true;
    } else if (!stopped && silenced_) {
        sound->Play();
        silenced_ = false;
    }
}

bool LaundryItemActor::CanInteract() {
    // The cast gives null for empty hands and for a carried item that is not a laundry garment, so
    // both are refused below.
    playerCurrentItem = player ? dynamic_cast<LaundryGameItem*>(player->GetCurrentItem()) : nullptr;
    LaundryGameItem* garment = playerCurrentItem.Get();
    if (!garment || garment->laundryActionsTypes.empty() || working_) return false;
    const bool tutorial = TutManager::IsPending();
    const bool needed = garment->Needs(actionType);
    // During the tutorial a station the order does not ask for refuses the garment. This test
    // comes before the text advances, so a wrong station cannot move the tutorial on. Outside the
    // tutorial such a station still accepts the garment and works on it.
    if (tutorial && !needed) return false;
    if (tutorial) MoveTutorialOn();
    if (interactionButtonImage) interactionButtonImage->sprite = actionIcon;
    return true;
}

void LaundryItemActor::OnCancleInteraction() {
    if (interactionButtonImage) interactionButtonImage->sprite = interactIcon;
}

void LaundryItemActor::OnInteract() {
    LaundryGameItem* garment = playerCurrentItem.Get();
    // The garment was stored by CanInteract, so it is compared with what the figure holds now
    // before any state changes.
    if (!garment || working_ || !player || player->GetCurrentItem() != garment) return;
    if (TutManager::IsPending()) TutManager::MarkDone(myDialogueIndex);
    if (mover) mover->SetCanMove(false);
    // Must be read before the work, because the hand-back erases the treatment from the list. A
    // station whose treatment was not asked for leaves the flag as it is.
    if (garment->Needs(actionType)) canSelectNewItem = true;
    StartCoroutine(CheckPackage());
    player->PlayDialogue(dialogueType);
}

// The hand-back has to come before the check for a finished garment, since it removes this
// station's treatment. With sew and wash open, the sewing station leaves wash and chooses no kind;
// the washing station then empties the list and does. The station is free again before the short
// rest, but the figure stands still until the rest is over.
engine::Routine LaundryItemActor::CheckPackage() {
    working_ = true;
    silenced_ = false;
    GetPackageForInspection();
    co_await engine::WaitForSeconds{kWorkSeconds};
    GiveBackPackage();
    CheckActionsForSelectingNewItem();
    working_ = false;
    if (TutManager::IsPending()) MoveTutorialOn();
    co_await engine::WaitForSeconds{kRestSeconds};
    if (mover) mover->SetCanMove(true);
}

void LaundryItemActor::GetPackageForInspection() {
    if (audioSource) audioSource->Play();
    if (engine::GameObject* bar = fillBar.Get()) {
        bar->SetActive(true);
        // The bar's fill is an animation over the work time: start it from empty each time.
        for (engine::Animator* a : bar->GetComponentsInChildren<engine::Animator>())
            a->Play(a->controller.entry);
    }
    if (!workSprite.empty()) SetLook(workSprite);
    if (player) player->GivePackage();
    LaundryGameItem* garment = playerCurrentItem.Get();
    if (!garment) return;
    // The station shows a copy of the garment's present look while the work lasts.
    if (engine::SpriteRenderer* onStation = itemSpriteRenderer.Get()) {
        if (garment->spriteRenderer) onStation->sprite = garment->spriteRenderer->sprite;
        onStation->SetEnabled(true);
    }
    if (itemCheckPos) garment->transform().SetPosition(itemCheckPos->transform.position());
}

void LaundryItemActor::GiveBackPackage() {
    if (audioSource) audioSource->Stop();
    if (fillBar) fillBar->SetActive(false);
    LaundryGameItem* garment = playerCurrentItem.Get();
    if (garment && player) {
        player->SetupItem(garment);
        // A picture of the station's own (not the garment's) is emptied by hand.
        if (itemSpriteRenderer && itemSpriteRenderer != garment->spriteRenderer)
            itemSpriteRenderer->SetEnabled(false);
        // Erasing a treatment that is not on the list changes nothing, so an unneeded visit leaves
        // the order as it was.
        std::erase(garment->laundryActionsTypes, actionType);
    }
    ActivateOrderSpriteCheckMark(actionType);
    if (!workSprite.empty()) SetLook(idleSprite);
}

void LaundryItemActor::ActivateOrderSpriteCheckMark(LaundryActionType type) {
    // Ticks the slots showing this treatment; emptied slots hold none and so do not match a real
    // treatment.
    for (const auto& slot : allOrderSprites) {
        if (slot && slot->type == type) slot->ToggleCheckMark(true);
    }
}

void LaundryItemActor::CheckActionsForSelectingNewItem() {
    const LaundryGameItem* garment = playerCurrentItem.Get();
    if (garment && garment->laundryActionsTypes.empty() && canSelectNewItem) SetupNewItem();
}

void LaundryItemActor::SetupNewItem() {
    if (player) player->SetAnimatorDirtyParameter(false);
    // Cleared before the early return too, so one finished garment gets at most one choice of
    // kind.
    canSelectNewItem = false;
    LaundryGameItem* garment = playerCurrentItem.Get();
    const auto& kinds = actorItems.itemProperties;
    if (!garment || kinds.empty()) return;
    // The upper bound is exclusive: three kinds give an index from 0 to 2. The tutorial takes the
    // first kind, so its outcome is fixed.
    const int index =
        TutManager::IsPending() ? 0 : engine::Random::Range(0, static_cast<int>(kinds.size()));
    const Items::ItemProperties& kind = kinds[static_cast<std::size_t>(index)];
    garment->type = kind.type;
    if (itemDialogueBubble) itemDialogueBubble->SetActive(true);
    if (itemBubbleSprite) itemBubbleSprite->sprite = kind.itemIcon;
    // The kind's value goes on top of what the order's treatments are worth: a garment at 10 with
    // a draw of 5 ends at 15.
    garment->coinAmount = economy::SaturatingAdd(
        garment->coinAmount, Items::DrawCoins(kind.minCoinAmount, kind.maxCoinAmount));
}

void LaundryItemActor::SetLook(const std::string& sprite) {
    if (mySprite) mySprite->sprite = sprite;
}
