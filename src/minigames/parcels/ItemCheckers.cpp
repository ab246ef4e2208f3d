/*
 * Inspects parcels at two kinds of table that share one sequence and differ in their answer.
 * CanInteract stores the carried parcel, OnInteract checks its kind and starts the routine, which
 * takes the parcel, shows it on the table, waits and calls Answer. The unknown checker hands the
 * parcel back with a drawn kind; the suspicious one either does the same or takes the parcel away.
 * The checking flag stays set from the start until that outcome is complete, and the figure is
 * held still for the same time.
 */
#include "minigames/parcels/ItemCheckers.h"

#include <algorithm>

#include "addons/TutManager.h"
#include "minigames/parcels/ChanceClip.h"
#include "minigames/parcels/Order.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace {

// Tutorial step reached when the right parcel is brought to the inspection table.
constexpr int kInspectionTutStep = 6;

}  // namespace

// The member pointers are taken through the concrete type S, so both checkers can register the
// shared fields under their own type.
template <class S>
void ItemChecker::DescribeCommon(engine::Fields<S>& f) {
    f.Field("dialogueType", &S::dialogueType)
        .Field("audioSource", &S::audioSource)
        .Field("dialogueChance", &S::dialogueChance)
        .Field("interactionButtonImage", &S::interactionButtonImage)
        .Field("actionIcon", &S::actionIcon)
        .Field("interactIcon", &S::interactIcon)
        .Field("errorSprite", &S::errorSprite)
        .Field("player", &S::player)
        .Field("items", &S::items)
        .Field("fillBar", &S::fillBar)
        .Field("fillImage", &S::fillImage)
        .Field("itemSpriteRenderer", &S::itemSpriteRenderer)
        .Field("orderItemSprite", &S::orderItemSprite)
        .Field("orderItemDialogueBubble", &S::orderItemDialogueBubble)
        .Field("itemCheckPos", &S::itemCheckPos);
}

void ItemChecker::Start() {
    if (player) mover = player->GetComponent<Mover>();
    // RevealKind leaves out the last two entries of the table, so at least three are needed for
    // one ready kind.
    if (items.itemProperties.size() < 3)
        engine::Log::Error(
            TypeName() + " " + gameObject().Path() +
            ": the parcel table holds no ready kind; opened parcels keep their kind");
}

void ItemChecker::OnEnable() {
    // The token doubles as the registered mark, so repeated enabling adds no second handler;
    // OnDisable sets it back to zero.
    if (player && !delivered_)
        delivered_ = player->OnItemDelivered.Add(*this, [this] { DeactivateDialogueBubble(); });
}

void ItemChecker::OnDisable() {
    if (player && delivered_) player->OnItemDelivered.Remove(delivered_);
    delivered_ = 0;
}

void ItemChecker::Update() {
    if (!checking_ || !fillImage) return;
    lookTime_ += engine::Time::deltaTime();
    // The fill is the elapsed share of both waits together, so the bar runs on through the
    // hand-over and the look. Half of the total time gives 0.5, and the minimum holds it at 1 if a
    // frame overshoots.
    fillImage->fillAmount = std::min(1.0f, lookTime_ / (kHandOverSeconds + kLookSeconds));
}

bool ItemChecker::CaptureParcel() {
    playerCurrentItem = player ? player->GetCurrentItem() : nullptr;
    // A parcel is accepted only while no other check is running.
    return playerCurrentItem && !checking_;
}

void ItemChecker::ShowActionIcon() {
    if (interactionButtonImage && !actionIcon.empty()) interactionButtonImage->sprite = actionIcon;
}

void ItemChecker::OnCancleInteraction() {
    if (interactionButtonImage && !interactIcon.empty())
        interactionButtonImage->sprite = interactIcon;
}

void ItemChecker::DeactivateDialogueBubble() {
    if (orderItemDialogueBubble) orderItemDialogueBubble->SetActive(false);
}

void ItemChecker::ShowBubble() {
    if (orderItemDialogueBubble) orderItemDialogueBubble->SetActive(true);
}

bool ItemChecker::PlayDialogueClip(const std::vector<std::string>& clips) {
    // The last clip is kept per checker, so its different clip lists share one memory of what was
    // played.
    return PlayClipByChance(audioSource.Get(), clips, dialogueChance, lastClip);
}

void ItemChecker::ShowErrorMark() {
    if (!errorSprite) return;
    errorSprite->SetActive(true);
    // The delayed call holds its own reference and tests it when it fires, as the mark may be gone
    // by then.
    engine::Ref<engine::GameObject> mark = errorSprite;
    Invoke(kErrorSeconds, [mark] {
        if (mark) mark->SetActive(false);
    });
}

void ItemChecker::StartCheck() {
    // Set before the routine starts, so Update moves the bar and further interactions are refused
    // from this moment on.
    checking_ = true;
    lookTime_ = 0;
    if (fillImage) fillImage->fillAmount = 0;
    StartCoroutine(CheckPackage());
}

// The parcel leaves the figure's hands at once but appears on the table only after the hand-over
// wait. Answer comes last and has to end the check, since nothing here clears the checking flag or
// lets the figure move again.
engine::Routine ItemChecker::CheckPackage() {
    if (fillBar) fillBar->SetActive(true);
    GetPackageForInspection();
    co_await engine::WaitForSeconds{kHandOverSeconds};
    SetupNewItem();
    co_await engine::WaitForSeconds{kLookSeconds};
    Answer();
}

void ItemChecker::GetPackageForInspection() {
    DeactivateDialogueBubble();
    if (player) player->GivePackage();
}

void ItemChecker::SetupNewItem() {
    if (!itemSpriteRenderer) return;
    if (playerCurrentItem) {
        // The table shows the parcel's picture from before the kind is revealed.
        if (auto* picture = playerCurrentItem->GetComponent<engine::SpriteRenderer>())
            itemSpriteRenderer->sprite = picture->sprite;
    }
    if (itemCheckPos)
        itemSpriteRenderer->transform().SetPosition(itemCheckPos->transform.position());
    itemSpriteRenderer->SetEnabled(true);
}

bool ItemChecker::RevealKind(int fixed) {
    // The last two entries are not ready kinds and are never drawn: a table of five leaves indexes
    // 0 to 2. With two entries or fewer the parcel keeps its kind, picture and value.
    const int ready = static_cast<int>(items.itemProperties.size()) - 2;
    if (ready <= 0 || !playerCurrentItem) return false;
    // A negative fixed index asks for a random kind, and one past the ready kinds falls back to
    // the same draw. With four entries a fixed 1 is used; with three only index 0 is left.
    const int index = fixed >= 0 && fixed < ready ? fixed : engine::Random::Range(0, ready);
    const Items::ItemProperties& entry = items.itemProperties[static_cast<std::size_t>(index)];
    GameItem& parcel = *playerCurrentItem;
    parcel.SetType(entry.type);
    if (auto* picture = parcel.GetComponent<engine::SpriteRenderer>())
        picture->sprite = entry.itemIcon;
    // The bubble gets the same icon as the parcel, so both show the revealed kind.
    if (orderItemSprite) orderItemSprite->sprite = entry.itemIcon;
    // The kind's drawn value is added to what the parcel is already worth, and the sum is capped
    // instead of overflowing.
    parcel.SetCoinAmount(economy::SaturatingAdd(
        parcel.CoinAmount(), Items::DrawCoins(entry.minCoinAmount, entry.maxCoinAmount)));
    engine::Log::Info("Revealed: " + std::string(KindName(entry.type)));
    return true;
}

void UnknownItemChecker::Describe(engine::Fields<UnknownItemChecker>& f) {
    DescribeCommon(f);
    f.Field("myDialogues", &UnknownItemChecker::myDialogues)
        .Field("Type", &UnknownItemChecker::type)
        .Field("myDialogueIndex", &UnknownItemChecker::myDialogueIndex)
        .Action("DeactivateDialogueBubble", &UnknownItemChecker::DeactivateDialogueBubble);
}

bool UnknownItemChecker::CanInteract() {
    if (!CaptureParcel()) return false;
    if (TutManager::IsPending()) {
        // In the tutorial a parcel of another kind is refused here, before the step is reached.
        if (playerCurrentItem->Type() != type) return false;
        TutManager::StepTo(kInspectionTutStep);
        return true;
    }
    ShowActionIcon();
    return true;
}

void UnknownItemChecker::OnInteract() {
    // The parcel stored by CanInteract must still be the one in the figure's hands.
    if (!player || checking_ || !playerCurrentItem ||
        player->GetCurrentItem() != playerCurrentItem.Get())
        return;
    if (TutManager::IsPending()) TutManager::MarkDone(kInspectionTutStep);
    // A parcel of the wrong kind stays with the figure, which keeps its freedom to move; only the
    // error mark appears.
    if (playerCurrentItem->Type() != type) return ShowErrorMark();
    if (mover) mover->SetCanMove(false);
    player->PlayDialogue(dialogueType);
    StartCheck();
}

void UnknownItemChecker::Answer() {
    GiveBackPackage();
}

void UnknownItemChecker::GiveBackPackage() {
    // Read once at the top, so the choice of kind and the closing step follow the same answer.
    const bool tutorial = TutManager::IsPending();
    if (mover) mover->SetCanMove(true);
    if (fillBar) fillBar->SetActive(false);
    checking_ = false;
    if (itemSpriteRenderer) itemSpriteRenderer->SetEnabled(false);
    ShowBubble();
    if (player && playerCurrentItem) player->SetupItem(playerCurrentItem.Get());
    // The tutorial's parcel always opens as the second kind, which its texts speak of.
    RevealKind(tutorial ? 1 : -1);
    PlayDialogueClip(myDialogues);
    if (tutorial) TutManager::StepTo(myDialogueIndex);
}

void SuspiciousItemChecker::Describe(engine::Fields<SuspiciousItemChecker>& f) {
    DescribeCommon(f);
    f.Field("myDialoguesSafe", &SuspiciousItemChecker::myDialoguesSafe)
        .Field("myDialoguesDanger", &SuspiciousItemChecker::myDialoguesDanger)
        .Field("dangerIcons", &SuspiciousItemChecker::dangerIcons)
        .Action("DeactivateDialogueBubble", &SuspiciousItemChecker::DeactivateDialogueBubble);
}

bool SuspiciousItemChecker::CanInteract() {
    if (!CaptureParcel()) return false;
    // This table stays closed until the tutorial of the gate scene is completed.
    if (!TutManager::IsCompleted(kGateScene)) return false;
    ShowActionIcon();
    return true;
}

void SuspiciousItemChecker::OnInteract() {
    if (!player || checking_ || !playerCurrentItem ||
        player->GetCurrentItem() != playerCurrentItem.Get())
        return;
    // Tested before the figure is stopped, so a refusal leaves nothing to undo.
    if (playerCurrentItem->Type() != ItemType::suspicious) return ShowErrorMark();
    if (mover) mover->SetCanMove(false);
    player->PlayDialogue(dialogueType);
    StartCheck();
}

void SuspiciousItemChecker::Answer() {
    GiveBackOrDestroyPackage();
}

void SuspiciousItemChecker::GiveBackOrDestroyPackage() {
    if (fillBar) fillBar->SetActive(false);
    ShowBubble();
    if (itemSpriteRenderer) itemSpriteRenderer->SetEnabled(false);
    // An even chance: the draw gives 0 for a harmless parcel and 1 for a dangerous one.
    lastDangerous_ = engine::Random::Range(0, 2) == 1;
    // The harmless branch ends the check at once, while the dangerous one keeps the figure still
    // until the removal is over.
    if (!lastDangerous_) return GiveBackPackage();
    engine::Log::Info("Dangerous parcel taken away");
    if (orderItemSprite && !dangerIcons.empty())
        orderItemSprite->sprite = dangerIcons[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(dangerIcons.size())))];
    PlayDialogueClip(myDialoguesDanger);
    // The verdict is told now, and the parcel goes with the value it came with: paid now, so
    // a round left while the parcel is being taken away keeps it.
    if (player) player->IncreaseCoins();
    StartCoroutine(CallForNewOrder());
}

void SuspiciousItemChecker::GiveBackPackage() {
    // The kind is set before the parcel returns to the figure, so it is handed over with its new
    // type, picture and value.
    RevealKind();
    if (player && playerCurrentItem) player->SetupItem(playerCurrentItem.Get());
    if (mover) mover->SetCanMove(true);
    checking_ = false;
    PlayDialogueClip(myDialoguesSafe);
}

// The checking flag and the stopped figure last through the removal wait, so no new check can
// begin before it ends. The next order is called for only after both are released.
engine::Routine SuspiciousItemChecker::CallForNewOrder() {
    co_await engine::WaitForSeconds{kRemoveSeconds};
    if (mover) mover->SetCanMove(true);
    checking_ = false;
    if (player) player->CallForNewOrder();
}
