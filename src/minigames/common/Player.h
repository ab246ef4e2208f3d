/*
 * Holds the carried item and the steps of its delivery, which receivers call in order. SetupItem
 * takes the item and hides its sprite; payment must then come before CallForNewOrder, because that
 * puts the item away and clears currentItem.
 */
#pragma once

#include "core/PlayerAudio.h"
#include "economy/PlayerWallet.h"
#include "minigames/common/GameItem.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

class Timer;

// The carrying figure of the workplaces that deliver items.
class Player : public engine::Component {
public:
    engine::Ref<engine::GameObject> itemPos;
    engine::Ref<engine::GameObject> dialogueCloud;
    engine::Ref<PlayerAudio> playerAudio;
    engine::Ref<GameItem> currentItem;
    // Raised at the end of CallForNewOrder, once currentItem is null, so a listener can set up the
    // next item without it being cleared afterwards.
    engine::Event<> OnItemDelivered;

    void Awake() override;
    void Start() override;

    void SetupItem(GameItem* newItem);
    GameItem* GetCurrentItem() const { return currentItem.Get(); }
    bool HasItem() const { return static_cast<bool>(currentItem); }
    virtual void CallForNewOrder();
    // Pays nothing without a wallet or an item, or once the round's clock is over.
    void IncreaseCoins();
    void GivePackage();
    void SetAnimatorDirtyParameter(bool isDirty);
    void PlayDialogue(AudioDialogueType dialogueType);
    int WrongChoices() const { return wrongChoices; }
    void AddWrongChoice() { ++wrongChoices; }

    // Being a template lets a derived class register these fields through its own Fields type.
    template <class S>
    static void Describe(engine::Fields<S>& f) {
        f.Field("itemPos", &Player::itemPos)
            .Field("dialogueCloud", &Player::dialogueCloud)
            .Field("playerAudio", &Player::playerAudio);
    }

protected:
    engine::Ref<PlayerWallet> playerWallet;
    engine::Ref<engine::Animator> animator;
    engine::Ref<Timer> round_;  // the scene's clock, found at start; may be absent
    int wrongChoices = 0;
};
