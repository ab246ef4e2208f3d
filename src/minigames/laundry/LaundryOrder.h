#pragma once

#include <cstddef>
#include <vector>

#include "core/PlayerAudio.h"
#include "minigames/common/Interactable.h"
#include "minigames/common/Player.h"
#include "minigames/laundry/LaundryActions.h"
#include "minigames/laundry/LaundryGameItem.h"
#include "minigames/laundry/OrderSprite.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/render/SpriteRenderer.h"

// The laundry's order desk: it draws a customer's order (one to all treatments of its table,
// each once), shows it as icons on its bubble, and hands the garment to a figure with empty
// hands. When the figure has delivered the garment it draws the next order.
class LaundryOrder : public engine::Component, public IInteractable {
public:
    AudioDialogueType dialogueType = AudioDialogueType::itemRecieved;
    engine::Ref<Player> player;
    LaundryActions actions;
    engine::Ref<LaundryGameItem> item;
    std::vector<engine::Ref<engine::SpriteRenderer>> orderItemSprites;  // each with an OrderSprite
    std::vector<engine::Ref<DialougePanel>> dialoguePanels;             // panel k - 1: k treatments
    engine::Ref<engine::SpriteRenderer> itemSprite;  // found on the garment at start
    engine::Ref<DialougePanel> currentDialoguePanel;
    std::vector<engine::Ref<engine::GameObject>> currentPositions;
    int myDialogueIndex = 3;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    bool CanInteract() override;
    void OnInteract() override;

    void SelectAnItem();
    void ResetItem();
    void ResetOrderItemSprites();
    void SetupActions();
    void SetupTutActions();
    void SelectDialogueBox(int actionsAmount);
    // The treatments an order may ask for: the table's entries that a station of the scene
    // performs, in table order.
    std::vector<LaundryActions::ActionProperties> GetAllActions() const;

    static void Describe(engine::Fields<LaundryOrder>& f) {
        f.Field("dialogueType", &LaundryOrder::dialogueType)
            .Field("player", &LaundryOrder::player)
            .Field("actions", &LaundryOrder::actions)
            .Field("item", &LaundryOrder::item)
            .Field("orderItemSprites", &LaundryOrder::orderItemSprites)
            .Field("dialoguePanels", &LaundryOrder::dialoguePanels)
            .Field("myDialogueIndex", &LaundryOrder::myDialogueIndex)
            .Action("SelectAnItem", &LaundryOrder::SelectAnItem);
    }

private:
    void CheckTable();
    // Puts treatment `action` into icon slot `slot` and onto the garment's list and value.
    void AddToOrder(std::size_t slot, const LaundryActions::ActionProperties& action);
    // The most treatments one order can show: bounded by the bubble's layouts and slots.
    std::size_t MaxActions(std::size_t candidates) const;

    std::vector<bool> performed_;  // per table entry: a station of the scene does it
    engine::EventToken delivered_ = 0;
};
