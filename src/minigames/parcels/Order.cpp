/*
 * Lays out one reused parcel object at the desk, hands it to the figure and fills it anew when the
 * player reports a delivery. Start turns the parcel table into weights and makes the first draw;
 * after that the OnItemDelivered event leads back to SelectAnItem. While the tutorial is pending,
 * kinds come from tutItems in list order, and taking a parcel moves that list on. Otherwise an
 * index is drawn from weights_, which must hold one weight per table entry in the same order.
 */
#include "minigames/parcels/Order.h"

#include <algorithm>
#include <limits>
#include <string>

#include "addons/TutManager.h"
#include "minigames/common/ItemReciever.h"
#include "minigames/parcels/ItemCheckers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"

// The value serves as a position in the name list, so one outside the list gives "?" instead of
// reading past its end.
std::string_view KindName(ItemType type) {
    const auto i = static_cast<std::size_t>(type);
    return i < engine::EnumNames<ItemType>::names.size() ? engine::EnumNames<ItemType>::names[i]
                                                         : "?";
}

void Order::Describe(engine::Fields<Order>& f) {
    f.Field("dialogueType", &Order::dialogueType)
        .Field("tutItems", &Order::tutItems)
        .Field("player", &Order::player)
        .Field("items", &Order::items)
        .Field("item", &Order::item)
        .Field("orderItemSprite", &Order::orderItemSprite)
        .Field("orderBubble", &Order::orderBubble)
        .Field("myDialogueIndex", &Order::myDialogueIndex)
        .Field("currentTutItemIndex", &Order::currentTutItemIndex)
        .Action("SelectAnItem", &Order::SelectAnItem);
}

// With weights {2, 3, 5} index 0 wins on 2 of 10 draws; failing that, index 1 wins on 3 of the
// remaining 8, which is 30% overall, and index 2 takes the other 50%.
int Order::GetRandomWeightIndex(const std::vector<int>& weights) {
    if (weights.empty()) return -1;
    long long total = 0;
    for (int w : weights) total += w;
    const int last = static_cast<int>(weights.size()) - 1;
    for (int i = 0; i < last; ++i) {
        // Range gives its lower end for an empty range, so a spent total cannot stall.
        const int draw = engine::Random::Range(
            0, static_cast<int>(std::clamp<long long>(total, 0, std::numeric_limits<int>::max())));
        // A weight of 0 can't win, as no draw is below 0. The last positive weight equals the
        // remaining total and surely wins, so {0, 5, 0} gives index 1.
        if (draw < weights[static_cast<std::size_t>(i)]) return i;
        total -= weights[static_cast<std::size_t>(i)];
    }
    return last;
}

// A token of 0 means not subscribed; testing it keeps one delivery from drawing two parcels.
void Order::OnEnable() {
    if (player && !delivered_)
        delivered_ = player->OnItemDelivered.Add(*this, [this] { SelectAnItem(); });
}

void Order::OnDisable() {
    if (player && delivered_) player->OnItemDelivered.Remove(delivered_);
    delivered_ = 0;
}

void Order::Start() {
    CheckTable();
    SelectAnItem();
}

bool Order::InTutorial() const {
    return TutManager::IsPending();
}

// Suspicious parcels need a security station, unknown ones a table whose own type is still
// unknown, and other kinds a counter set to exactly that kind. The search asks for inactive
// objects too.
bool Order::HasStationFor(ItemType type) const {
    const bool inactiveToo = true;
    if (type == ItemType::suspicious)
        return !world().FindObjectsOfType<SuspiciousItemChecker>(inactiveToo).empty();
    if (type == ItemType::unknown) {
        const auto tables = world().FindObjectsOfType<UnknownItemChecker>(inactiveToo);
        return std::any_of(tables.begin(), tables.end(), [](const UnknownItemChecker* c) {
            return c->type == ItemType::unknown;
        });
    }
    const auto counters = world().FindObjectsOfType<ItemReciever>(inactiveToo);
    return std::any_of(counters.begin(), counters.end(),
                       [type](const ItemReciever* r) { return r->recieveItemType == type; });
}

void Order::CheckTable() {
    checked_ = true;
    weights_.clear();
    const std::string name = "Order " + gameObject().Path();
    std::string skipped;
    std::string negative;
    bool anyPositive = false;
    for (std::size_t i = 0; i < items.itemProperties.size(); ++i) {
        const Items::ItemProperties& entry = items.itemProperties[i];
        const bool served = HasStationFor(entry.type);
        if (!served) {
            skipped += (skipped.empty() ? "" : ", ") + std::to_string(i) + " (" +
                       std::string(KindName(entry.type)) + ")";
        }
        if (entry.spawnRate < 0) negative += (negative.empty() ? "" : ", ") + std::to_string(i);
        // A rate of 7 stays 7 with a station and becomes 0 without one; a rate of -4 becomes 0.
        // The entry is still pushed, so positions keep matching the table.
        const int weight = served ? std::max(entry.spawnRate, 0) : 0;
        anyPositive = anyPositive || weight > 0;
        weights_.push_back(weight);
    }
    if (!skipped.empty())
        engine::Log::Error(name + ": no station in this scene takes the parcels of entries " +
                           skipped + "; they are skipped");
    if (anyPositive) {
        if (!negative.empty())
            engine::Log::Error(name + ": entries " + negative +
                               " of the parcel table have a negative weight; they are never drawn");
        return;
    }
    if (items.itemProperties.empty()) {
        engine::Log::Error(name + ": the parcel table is empty; the desk hands out nothing");
        return;
    }
    engine::Log::Error(name +
                       ": the parcel table has no positive weight; its entries are drawn evenly");
    // Entries with a station share the draw evenly. If no entry has one, all get 1, so the desk
    // still lays out a parcel.
    for (std::size_t i = 0; i < weights_.size(); ++i)
        weights_[i] = HasStationFor(items.itemProperties[i].type) ? 1 : 0;
    if (std::none_of(weights_.begin(), weights_.end(), [](int w) { return w > 0; }))
        std::fill(weights_.begin(), weights_.end(), 1);
}

void Order::SelectAnItem() {
    if (!item) return;
    // Once the index has passed the end of tutItems, the weighted draw takes over even if the
    // tutorial is still pending.
    if (InTutorial() && currentTutItemIndex >= 0 &&
        static_cast<std::size_t>(currentTutItemIndex) < tutItems.itemProperties.size()) {
        SetupTutItem(currentTutItemIndex);
        return;
    }
    // A delivery or a direct call may come before Start, when weights_ would still be empty.
    if (!checked_) CheckTable();
    const int index = GetRandomWeightIndex(weights_);
    if (index < 0) return;
    // SetupFrom adds to the amount already on the parcel, so without this reset an old value of 10
    // and a draw of 5 would make 15.
    item->SetCoinAmount(0);
    SetupItem(index);
}

void Order::SetupItem(int itemIndex) {
    if (itemIndex < 0 || static_cast<std::size_t>(itemIndex) >= items.itemProperties.size()) return;
    SetupFrom(items.itemProperties[static_cast<std::size_t>(itemIndex)]);
    ++currentTutItemIndex;
}

void Order::SetupTutItem(int itemIndex) {
    if (itemIndex < 0 || static_cast<std::size_t>(itemIndex) >= tutItems.itemProperties.size())
        return;
    SetupFrom(tutItems.itemProperties[static_cast<std::size_t>(itemIndex)]);
}

void Order::SetupFrom(const Items::ItemProperties& entry) {
    GameItem& parcel = *item;
    parcel.gameObject().SetActive(true);
    if (auto* picture = parcel.GetComponent<engine::SpriteRenderer>()) {
        picture->SetEnabled(true);
        // An entry without an icon leaves the parcel's previous picture in place.
        if (!entry.itemIcon.empty()) picture->sprite = entry.itemIcon;
    }
    parcel.SetType(entry.type);
    parcel.SetCoinAmount(economy::SaturatingAdd(
        parcel.CoinAmount(), Items::DrawCoins(entry.minCoinAmount, entry.maxCoinAmount)));
    if (orderItemSprite) orderItemSprite->sprite = entry.itemIcon;
    engine::Log::Info("Parcel: " + std::string(KindName(entry.type)));
}

// Not a pure query: during the tutorial a successful check also calls ShowNextText.
bool Order::CanInteract() {
    if (!player || player->HasItem() || !item || !item->gameObject().activeSelf()) return false;
    if (InTutorial()) {
        if (TutManager* t = TutManager::Instance()) t->ShowNextText();
    }
    return true;
}

void Order::OnInteract() {
    if (!player || player->HasItem() || !item || !item->gameObject().activeSelf()) return;
    if (InTutorial()) {
        TutManager::MarkDone(myDialogueIndex);
        // The next delivery reads this index: taking parcel 0 makes it 1, so tutItems entry 1 is
        // laid out next.
        ++currentTutItemIndex;
    }
    player->SetupItem(item.Get());
    if (orderBubble) orderBubble->SetActive(true);
    player->PlayDialogue(dialogueType);
}
