#pragma once

#include "core/PlayerAudio.h"
#include "minigames/common/GameItem.h"
#include "minigames/common/Interactable.h"
#include "minigames/common/Items.h"
#include "minigames/common/Player.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/render/SpriteRenderer.h"

// A counter or customer that takes the carried item: the right item pays, a wrong one flashes
// the error mark and counts as a wrong choice; either way the figure hands it over and gets a
// new order. While the tutorial is pending only the wanted item is taken.
class ItemReciever : public engine::Component, public IInteractable, public IInteractCancable {
public:
    static constexpr float kErrorSeconds = 2;

    AudioDialogueType dialogueType = AudioDialogueType::itemDelivered;
    ItemType recieveItemType = ItemType::none;
    engine::Ref<Player> player;
    engine::Ref<engine::SpriteRenderer> labelWindow;
    engine::Ref<engine::GameObject> errorSprite;
    engine::Ref<GameItem> playerCurrentItem;
    int myDialogueIndex = 4;
    int mySecondDialogueIndex = 8;

    bool CanInteract() override;
    void OnInteract() override;
    void OnCancleInteraction() override;

    static void Describe(engine::Fields<ItemReciever>& f) {
        f.Field("dialogueType", &ItemReciever::dialogueType)
            .Field("recieveItemType", &ItemReciever::recieveItemType)
            .Field("player", &ItemReciever::player)
            .Field("labelWindow", &ItemReciever::labelWindow)
            .Field("errorSprite", &ItemReciever::errorSprite)
            .Field("myDialogueIndex", &ItemReciever::myDialogueIndex)
            .Field("mySecondDialogueIndex", &ItemReciever::mySecondDialogueIndex);
    }

private:
    void Tint(engine::Color color);
};
