#pragma once

#include <string_view>
#include <vector>

#include "core/PlayerAudio.h"
#include "minigames/common/GameItem.h"
#include "minigames/common/Interactable.h"
#include "minigames/common/Items.h"
#include "minigames/common/Player.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/render/SpriteRenderer.h"

// The name of a parcel kind, for log lines.
std::string_view KindName(ItemType type);

// The order desk of the parcel counters: it lays out the one parcel object with a kind drawn
// by weight from the parcel table, lets the figure take it with empty hands, and draws the
// next parcel whenever the figure's parcel is gone. While the tutorial runs it hands out the
// tutorial parcels in order instead.
class Order : public engine::Component, public IInteractable {
public:
    AudioDialogueType dialogueType = AudioDialogueType::itemRecieved;
    Items tutItems;
    engine::Ref<Player> player;
    Items items;  // each entry's spawnRate is its weight
    engine::Ref<GameItem> item;
    engine::Ref<engine::SpriteRenderer> orderItemSprite;
    engine::Ref<engine::GameObject> orderBubble;  // may be absent: shows what the figure carries
    int myDialogueIndex = 3;
    int currentTutItemIndex = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    bool CanInteract() override;
    void OnInteract() override;

    void SelectAnItem();
    void SetupItem(int itemIndex);
    void SetupTutItem(int itemIndex);
    // Index i with probability weights[i] / total: each index but the last is tried in turn
    // with a draw in [0, remaining total). The last index when nothing earlier was chosen;
    // -1 for an empty list.
    static int GetRandomWeightIndex(const std::vector<int>& weights);

    static void Describe(engine::Fields<Order>& f);

private:
    // Weights of the table as the round uses them: an entry that cannot be drawn (weight not
    // positive, or no station in this scene takes its kind) weighs 0; with nothing left to
    // draw every usable entry weighs 1, so the round is still played. Logs one line per bad
    // table at scene start.
    void CheckTable();
    bool HasStationFor(ItemType type) const;
    bool InTutorial() const;
    void SetupFrom(const Items::ItemProperties& entry);

    std::vector<int> weights_;
    bool checked_ = false;
    engine::EventToken delivered_ = 0;
};
