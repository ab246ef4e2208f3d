#pragma once

#include <string>
#include <vector>

#include "core/PlayerAudio.h"
#include "minigames/common/Interactable.h"
#include "minigames/common/Items.h"
#include "minigames/common/Mover.h"
#include "minigames/common/Player.h"
#include "minigames/laundry/LaundryActions.h"
#include "minigames/laundry/LaundryGameItem.h"
#include "minigames/laundry/OrderSprite.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Routine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

// A laundry station (sewing, dry cleaning, washing): the figure hands the garment in, the
// station works on it for a second and hands it back with its treatment done and ticked on
// the order. The station that does the last open treatment chooses the garment's finished
// kind from its item table and adds that kind's value.
class LaundryItemActor : public engine::Component, public IInteractable, public IInteractCancable {
public:
    static constexpr float kWorkSeconds = 1;
    static constexpr float kRestSeconds = 0.25f;  // after the hand-back, before walking on

    AudioDialogueType dialogueType = AudioDialogueType::itemStartInspecting;
    engine::Ref<engine::AudioSource> audioSource;  // the machine's working sound
    std::vector<engine::Ref<OrderSprite>> allOrderSprites;
    LaundryActionType actionType = LaundryActionType::none;
    Items actorItems;  // the finished kinds this station can produce
    engine::Ref<Player> player;
    engine::Ref<engine::GameObject> fillBar;
    std::string idleSprite;
    std::string workSprite;  // empty: the station never changes its look
    engine::Ref<engine::SpriteRenderer> itemSpriteRenderer;
    engine::Ref<engine::GameObject> itemDialogueBubble;  // first child's renderer: the kind's icon
    engine::Ref<engine::GameObject> itemCheckPos;
    engine::Ref<engine::Image> interactionButtonImage;
    std::string actionIcon;
    std::string interactIcon;
    engine::Ref<LaundryGameItem> playerCurrentItem;
    engine::Ref<engine::SpriteRenderer> mySprite;          // found at start
    engine::Ref<engine::SpriteRenderer> itemBubbleSprite;  // found at start
    bool canSelectNewItem = false;
    engine::Ref<Mover> mover;  // found at start
    int myDialogueIndex = 4;

    void Start() override;
    void Update() override;

    bool CanInteract() override;
    void OnInteract() override;
    void OnCancleInteraction() override;

    void GetPackageForInspection();
    void GiveBackPackage();
    void ActivateOrderSpriteCheckMark(LaundryActionType type);
    void CheckActionsForSelectingNewItem();
    void SetupNewItem();

    bool IsWorking() const { return working_; }

    static void Describe(engine::Fields<LaundryItemActor>& f) {
        f.Field("dialogueType", &LaundryItemActor::dialogueType)
            .Field("audioSource", &LaundryItemActor::audioSource)
            .Field("allOrderSprites", &LaundryItemActor::allOrderSprites)
            .Field("actionType", &LaundryItemActor::actionType)
            .Field("actorItems", &LaundryItemActor::actorItems)
            .Field("player", &LaundryItemActor::player)
            .Field("fillBar", &LaundryItemActor::fillBar)
            .Field("idleSprite", &LaundryItemActor::idleSprite)
            .Field("workSprite", &LaundryItemActor::workSprite)
            .Field("itemSpriteRenderer", &LaundryItemActor::itemSpriteRenderer)
            .Field("itemDialogueBubble", &LaundryItemActor::itemDialogueBubble)
            .Field("itemCheckPos", &LaundryItemActor::itemCheckPos)
            .Field("interactionButtonImage", &LaundryItemActor::interactionButtonImage)
            .Field("actionIcon", &LaundryItemActor::actionIcon)
            .Field("interactIcon", &LaundryItemActor::interactIcon)
            .Field("myDialogueIndex", &LaundryItemActor::myDialogueIndex);
    }

private:
    engine::Routine CheckPackage();
    void SetLook(const std::string& sprite);

    bool working_ = false;   // a garment lies on the station
    bool silenced_ = false;  // its sound stopped while time stood
};
