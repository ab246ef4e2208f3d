#pragma once

#include <cstdint>

#include "core/PlayerAudio.h"
#include "economy/PlayerWallet.h"
#include "minigames/common/Items.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

class Timer;

// A carried object (a parcel, a garment). Switched off, it goes back to its home place.
class GameItem : public engine::Component {
public:
    engine::Vec2 firstPos{};  // home place, world units
    ItemType type = ItemType::none;
    std::int32_t coinAmount = 0;  // what delivering it pays

    ItemType Type() const { return type; }
    void SetType(ItemType t) { type = t; }
    std::int32_t CoinAmount() const { return coinAmount; }
    void SetCoinAmount(std::int32_t amount) { coinAmount = amount; }

    void OnDisable() override;

    // A template, so that kinds of item (a garment) list these fields with their own.
    template <class S>
    static void Describe(engine::Fields<S>& f) {
        f.Field("firstPos", &GameItem::firstPos)
            .Field("Type", &GameItem::type)
            .Field("coinAmount", &GameItem::coinAmount);
    }
};

// The carrying figure of the workplaces that deliver items.
class Player : public engine::Component {
public:
    engine::Ref<engine::GameObject> itemPos;
    engine::Ref<engine::GameObject> dialogueCloud;
    engine::Ref<PlayerAudio> playerAudio;
    engine::Ref<GameItem> currentItem;
    engine::Event<> OnItemDelivered;

    void Awake() override;
    void Start() override;

    void SetupItem(GameItem* newItem);
    GameItem* GetCurrentItem() const { return currentItem.Get(); }
    bool HasItem() const { return static_cast<bool>(currentItem); }
    virtual void CallForNewOrder();
    void IncreaseCoins();
    void GivePackage();
    void SetAnimatorDirtyParameter(bool isDirty);
    void PlayDialogue(AudioDialogueType dialogueType);
    int WrongChoices() const { return wrongChoices; }
    void AddWrongChoice() { ++wrongChoices; }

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
