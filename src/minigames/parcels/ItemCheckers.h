#pragma once

#include <string>
#include <vector>

#include "core/PlayerAudio.h"
#include "minigames/common/GameItem.h"
#include "minigames/common/Interactable.h"
#include "minigames/common/Items.h"
#include "minigames/common/Mover.h"
#include "minigames/common/Player.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Routine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

// What the inspection table and the security station share: they take the carried parcel,
// hold it on the station for a short look with a fill bar, answer with the result bubble and
// now and then a remark. An ordinary parcel offered to them flashes the error mark and stays
// with the figure.
class ItemChecker : public engine::Component, public IInteractable, public IInteractCancable {
public:
    static constexpr float kErrorSeconds = 2;
    static constexpr float kHandOverSeconds = 0.2f;
    static constexpr float kLookSeconds = 1;

    AudioDialogueType dialogueType = AudioDialogueType::itemStartInspecting;
    engine::Ref<engine::AudioSource> audioSource;
    int dialogueChance = 50;  // percent
    engine::Ref<engine::Image> interactionButtonImage;
    std::string actionIcon;
    std::string interactIcon;
    engine::Ref<engine::GameObject> errorSprite;
    engine::Ref<Player> player;
    Items items;  // its last two entries are the not-ready kinds, never given as a result
    engine::Ref<engine::GameObject> fillBar;
    engine::Ref<engine::Image> fillImage;  // may be absent: fills while the parcel is looked at
    engine::Ref<engine::SpriteRenderer> itemSpriteRenderer;
    engine::Ref<engine::SpriteRenderer> orderItemSprite;
    engine::Ref<engine::GameObject> orderItemDialogueBubble;
    engine::Ref<engine::GameObject> itemCheckPos;
    engine::Ref<GameItem> playerCurrentItem;
    std::string lastClip;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnCancleInteraction() override;
    void DeactivateDialogueBubble();
    bool PlayDialogueClip(const std::vector<std::string>& clips);
    bool IsChecking() const { return checking_; }

protected:
    template <class S>
    static void DescribeCommon(engine::Fields<S>& f);

    // The carried parcel, captured for OnInteract; false with empty hands.
    bool CaptureParcel();
    void ShowActionIcon();
    void ShowErrorMark();
    // Starts the look at the carried parcel; Answer() is called when it is over.
    void StartCheck();
    engine::Routine CheckPackage();
    void GetPackageForInspection();
    void SetupNewItem();
    virtual void Answer() = 0;
    // Gives the parcel its real kind drawn from the ready kinds of the table (index `fixed`
    // when not negative), shows that kind in the bubble and adds one value draw. False when
    // the table holds no ready kind.
    bool RevealKind(int fixed = -1);
    void ShowBubble();

    engine::Ref<Mover> mover;
    bool checking_ = false;
    float lookTime_ = 0;
    engine::EventToken delivered_ = 0;
};

// The inspection table: opens an unknown parcel and tells what it really is.
class UnknownItemChecker : public ItemChecker {
public:
    std::vector<std::string> myDialogues;
    ItemType type = ItemType::unknown;  // the kind it takes
    int myDialogueIndex = 5;            // tutorial step reached when a parcel is opened

    bool CanInteract() override;
    void OnInteract() override;
    void GiveBackPackage();

    static void Describe(engine::Fields<UnknownItemChecker>& f);

protected:
    void Answer() override;
};

// The security station: scans a suspicious parcel; a safe one gets its real kind, a dangerous
// one is taken away and its value paid at once. It takes nothing until the tutorial of the
// parcel counters has been completed.
class SuspiciousItemChecker : public ItemChecker {
public:
    static constexpr const char* kGateScene = "GamePlay_3";
    static constexpr float kRemoveSeconds = 1;

    std::vector<std::string> myDialoguesSafe;
    std::vector<std::string> myDialoguesDanger;
    std::vector<std::string> dangerIcons;

    bool CanInteract() override;
    void OnInteract() override;
    void GiveBackOrDestroyPackage();
    void GiveBackPackage();
    bool LastWasDangerous() const { return lastDangerous_; }

    static void Describe(engine::Fields<SuspiciousItemChecker>& f);

protected:
    void Answer() override;

private:
    engine::Routine CallForNewOrder();
    bool lastDangerous_ = false;
};
