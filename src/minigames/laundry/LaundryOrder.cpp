/*
 * Draws the laundry's orders and writes each one both to the garment, as open treatments and
 * value, and to the icons of the desk's bubble. At start the table is matched against the scene's
 * stations, and the result limits every later draw. SelectAnItem first clears the garment and the
 * icons, then picks a look and fills the order; a delivery event runs it again. CanInteract and
 * OnInteract hand the garment to a figure with empty hands.
 */
#include "minigames/laundry/LaundryOrder.h"

#include <algorithm>
#include <string>

#include "addons/TutManager.h"
#include "minigames/common/Items.h"
#include "minigames/laundry/LaundryItemActor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"

namespace {

std::string NameOf(LaundryActionType type) {
    // Uses the enum value as an index, so the names must stay in enum order: dryClean is 1 and
    // reads the second name.
    return std::string(engine::EnumNames<LaundryActionType>::names[static_cast<std::size_t>(type)]);
}

}  // namespace

void LaundryOrder::Start() {
    itemSprite = item ? item->GetComponent<engine::SpriteRenderer>() : nullptr;
    // Has to run before the first draw: until it has filled the performed flags, no table entry
    // counts as usable and the order would stay empty.
    CheckTable();
    SelectAnItem();
}

void LaundryOrder::OnEnable() {
    // A non-zero token means the handler is already registered, which prevents two draws for one
    // delivery.
    if (player && !delivered_)
        delivered_ = player->OnItemDelivered.Add(*this, [this] { SelectAnItem(); });
}

void LaundryOrder::OnDisable() {
    if (player && delivered_) player->OnItemDelivered.Remove(delivered_);
    // Back to zero, so that the next enable registers the handler again.
    delivered_ = 0;
}

// A treatment that no station performs could never be done, so the garment could never be
// finished: such entries are named once and left out of the orders.
void LaundryOrder::CheckTable() {
    const std::vector<LaundryItemActor*> stations =
        world().FindObjectsOfType<LaundryItemActor>(true);
    const auto& table = actions.actionProperties;
    // Kept parallel to the table: flag i belongs to entry i.
    performed_.assign(table.size(), false);
    std::size_t usable = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const LaundryActionType type = table[i].actionType;
        // The none entry is ruled out first, because a station left at its default type would
        // otherwise match it.
        performed_[i] =
            type != LaundryActionType::none &&
            std::any_of(stations.begin(), stations.end(),
                        [type](const LaundryItemActor* s) { return s->actionType == type; });
        if (performed_[i]) {
            ++usable;
        } else {
            engine::Log::Error("LaundryOrder: " + gameObject().name + " asks for " + NameOf(type) +
                               " but no station of the scene does it; orders leave it out");
        }
    }
    if (usable == 0) {
        engine::Log::Error("LaundryOrder: " + gameObject().name +
                           " has no treatment a station does; no orders");
    } else if (MaxActions(usable) < usable) {
        engine::Log::Error("LaundryOrder: " + gameObject().name + " shows at most " +
                           std::to_string(MaxActions(usable)) + " of its " +
                           std::to_string(usable) +
                           " treatments (bubble layouts or icon slots missing)");
    }
}

std::size_t LaundryOrder::MaxActions(std::size_t candidates) const {
    // Each treatment needs an icon slot, and each count needs a layout. Three candidates with two
    // layouts and four slots allow at most two treatments.
    return std::min({candidates, dialoguePanels.size(), orderItemSprites.size()});
}

std::vector<LaundryActions::ActionProperties> LaundryOrder::GetAllActions() const {
    std::vector<LaundryActions::ActionProperties> all;
    const auto& table = actions.actionProperties;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The size test makes the list empty if an order is drawn before the table was checked.
        if (i < performed_.size() && performed_[i]) all.push_back(table[i]);
    }
    return all;
}

// Clearing comes first because the setup below appends treatments and adds coins to whatever the
// garment holds.
void LaundryOrder::SelectAnItem() {
    ResetItem();
    ResetOrderItemSprites();
    if (player) player->SetAnimatorDirtyParameter(true);
    // Gives 0 or 1, the two looks of the garment.
    const int look = engine::Random::Range(0, 2);
    if (item) item->SetShirtSprite(look);
    if (TutManager::IsPending()) {
        SetupTutActions();
    } else {
        SetupActions();
    }
}

void LaundryOrder::ResetItem() {
    if (item) item->Reset();
}

void LaundryOrder::ResetOrderItemSprites() {
    for (const auto& slot : orderItemSprites) {
        if (!slot) continue;
        slot->sprite.clear();
        slot->SetEnabled(false);  // a renderer without a picture would draw a plain square
        if (auto* order = slot->GetComponent<OrderSprite>()) {
            order->ToggleCheckMark(false);
            // A type left from the old order would let a station tick this slot although it is
            // empty.
            order->type = LaundryActionType::none;
        }
    }
}

void LaundryOrder::SetupActions() {
    std::vector<LaundryActions::ActionProperties> candidates = GetAllActions();
    const std::size_t most = MaxActions(candidates.size());
    // With nothing to ask for, the garment's list stays empty and CanInteract refuses to hand it
    // out.
    if (most == 0) return;
    // The upper bound is exclusive, hence the added one: a limit of 3 draws 1, 2 or 3 treatments.
    const int count = engine::Random::Range(1, static_cast<int>(most) + 1);
    SelectDialogueBox(count);
    for (int i = 0; i < count; ++i) {
        const auto pick =
            static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())));
        AddToOrder(static_cast<std::size_t>(i), candidates[pick]);
        // Removing the picked entry keeps it from being drawn twice in one order. From sew,
        // dryClean and wash, a pick of 1 takes dryClean, and the next draw is between sew and
        // wash.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

void LaundryOrder::SetupTutActions() {
    const std::vector<LaundryActions::ActionProperties> candidates = GetAllActions();
    if (MaxActions(candidates.size()) == 0) return;
    SelectDialogueBox(1);
    // The tutorial's order is fixed: one treatment, the first table entry that a station performs.
    AddToOrder(0, candidates.front());
}

// Must run before AddToOrder, which places the icons by the positions copied here. The layout for
// a count sits one index lower, so two treatments use panel 1. A count without a layout changes
// nothing.
void LaundryOrder::SelectDialogueBox(int actionsAmount) {
    if (actionsAmount < 1 || static_cast<std::size_t>(actionsAmount) > dialoguePanels.size())
        return;
    if (currentDialoguePanel) currentDialoguePanel->gameObject().SetActive(false);
    currentDialoguePanel = dialoguePanels[static_cast<std::size_t>(actionsAmount - 1)];
    currentPositions.clear();
    if (!currentDialoguePanel) return;
    currentDialoguePanel->gameObject().SetActive(true);
    currentPositions = currentDialoguePanel->spriteOrderPositions;
}

void LaundryOrder::AddToOrder(std::size_t slot, const LaundryActions::ActionProperties& action) {
    if (item) {
        // The garment takes the treatment and its value even if the slot has no icon to show it.
        item->laundryActionsTypes.push_back(action.actionType);
        item->coinAmount = economy::SaturatingAdd(
            item->coinAmount, Items::DrawCoins(action.minCoinAmount, action.maxCoinAmount));
    }
    engine::SpriteRenderer* icon =
        slot < orderItemSprites.size() ? orderItemSprites[slot].Get() : nullptr;
    if (!icon) return;
    // Without a position for this slot the icon stays where it was.
    if (slot < currentPositions.size() && currentPositions[slot])
        icon->transform().SetPosition(currentPositions[slot]->transform.position());
    icon->sprite = action.actionIcon;
    icon->SetEnabled(true);
    // The station later finds the slot to tick by this type.
    if (auto* order = icon->GetComponent<OrderSprite>()) order->type = action.actionType;
}

bool LaundryOrder::CanInteract() {
    // An empty list means that no order is waiting, or that the garment has nothing left to be
    // done.
    if (!player || player->HasItem() || !item || item->laundryActionsTypes.empty()) return false;
    if (TutManager::IsPending()) {
        if (TutManager* t = TutManager::Instance()) t->ShowNextText();
    }
    return true;
}

void LaundryOrder::OnInteract() {
    if (!player || player->HasItem() || !item) return;
    if (TutManager::IsPending()) TutManager::MarkDone(myDialogueIndex);
    player->SetupItem(item.Get());
    player->PlayDialogue(dialogueType);
}
