#pragma once

#include <string>
#include <vector>

#include "core/PlayerAudio.h"
#include "economy/PlayerWallet.h"
#include "minigames/cleaning/CleanItem.h"
#include "minigames/cleaning/DirtProducer.h"
#include "minigames/common/HoldWorkButton.h"
#include "minigames/common/Mover.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

// The figure's cleaning: the tool in hand, the dirty places its trigger touches, the clean
// button, the pay for a cleaned place, and the edge arrows that point at dirty places out of
// sight.
class Cleaner : public engine::Component {
public:
    static constexpr int kCoinsPerPlace = 30;

    engine::Ref<PlayerAudio> playerAudio;
    engine::Ref<engine::GameObject> cleanButton;
    engine::Ref<engine::Image> cleanButtonImage;
    std::vector<engine::Ref<DirtProducer>> dirtProducers;  // dirty, out of sight
    engine::Ref<DirtProducer> currentDirt;
    engine::Ref<PlayerWallet> playerWallet;
    engine::Ref<CleanItem> currentCleanItem;
    std::vector<engine::Ref<DirtProducer>> allActiveDirts;  // dirty, touched now
    engine::Ref<engine::Animator> animator;
    engine::Ref<Mover> mover;
    engine::Ref<engine::GameObject> leftIndicator;
    engine::Ref<engine::GameObject> rightIndicator;
    engine::Ref<DirtProducer> secondDirtForTut;
    int myDialogueIndex = 3;
    engine::Ref<engine::Camera> mainCam;
    DirtCounts dirtCounts;  // shared by the room's places

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    void StartCleaning();
    void StopCleaning();
    void Clean();
    bool HasCorrectCleanItem() const;
    void SetCurrentCleanItem(CleanItem* item);
    void AddDirtProducer(DirtProducer* place);
    void RemoveDirtProducer(DirtProducer* place);
    void PlayDialogue(AudioDialogueType type);

    static void Describe(engine::Fields<Cleaner>& f);

private:
    void SetBool(const std::string& parameter, bool on);
};

// The clean button: while held with the right tool the dirt fades as the bar fills; letting
// go early brings the dirt back to full strength.
class CleanButton : public HoldWorkButton {
public:
    engine::Ref<Cleaner> cleaner;

    static void Describe(engine::Fields<CleanButton>& f) {
        HoldWorkButton::Describe(f);
        f.Field("cleaner", &CleanButton::cleaner);
    }

protected:
    bool HasWorker() const override { return static_cast<bool>(cleaner); }
    bool HasPlace() const override { return static_cast<bool>(cleaner->currentDirt); }
    bool HasRightTool() const override { return cleaner->HasCorrectCleanItem(); }
    engine::Vec2 BarPosition() const override;
    void ShowWrongTool() override { cleaner->currentDirt->ActivateErrorSprite(); }
    void StartWork() override { cleaner->StartCleaning(); }
    void Work(float seconds) override { cleaner->currentDirt->ReduceDirtAlpha(seconds); }
    void FinishWork() override { cleaner->Clean(); }
    void StopWork() override { cleaner->StopCleaning(); }
    engine::AudioSource* WorkSound() const override {
        return cleaner->currentDirt ? cleaner->currentDirt->audioSource.Get() : nullptr;
    }
};
