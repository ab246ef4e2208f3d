#pragma once

#include <string>
#include <vector>

#include "core/PlayerAudio.h"
#include "economy/PlayerWallet.h"
#include "minigames/common/HoldWorkButton.h"
#include "minigames/common/Mover.h"
#include "minigames/repair/Engine.h"
#include "minigames/repair/RepairItem.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

// The figure's repair work: the tool in hand, the broken machine in reach, the repair button,
// the pay for a mended machine, and the edge arrows that point at broken machines out of
// sight.
class RepairMan : public engine::Component {
public:
    static constexpr int kCoinsPerRepair = 30;

    engine::Ref<PlayerAudio> playerAudio;
    engine::Ref<engine::Image> repairButtonImage;
    engine::Ref<engine::GameObject> repairButton;
    std::vector<engine::Ref<Engine>> brokenEngines;  // broken, out of sight
    engine::Ref<RepairItem> currentRepairItem;
    engine::Ref<Engine> currentEngine;
    engine::Ref<PlayerWallet> playerWallet;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> leftIndicator;
    engine::Ref<engine::GameObject> rightIndicator;
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<Mover> mover;
    engine::Ref<Engine> secondEngineForTut;
    int myDialogueIndex = 3;
    int totalBrokenEngines = 0;  // machines of the plant broken now, out of sight or not

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    void SetCurrentRepairItem(RepairItem* repairItem);
    bool HasCorrectRepairItem() const;
    void StartRepairing();
    void StopRepairing();
    void Repair();
    void ProcessRepairAction(float seconds);
    void ActivateErrorSprite();
    engine::Vec2 GetEngineFillBarPos() const;
    void AddBrokenEngine(Engine* brokenEngine);
    void RemoveBrokenEngine(Engine* brokenEngine);
    void PlayDialogue(AudioDialogueType dialogueType);

    static void Describe(engine::Fields<RepairMan>& f);

private:
    void SetBool(const std::string& parameter, bool on);
    void CheckPlant();
};

// The repair button: while held with the right tool the bar at the machine fills until it is
// mended; letting go early keeps the machine broken.
class RepairButton : public HoldWorkButton {
public:
    engine::Ref<RepairMan> repairMan;

    static void Describe(engine::Fields<RepairButton>& f) {
        HoldWorkButton::Describe(f);
        f.Field("repairMan", &RepairButton::repairMan);
    }

protected:
    bool HasWorker() const override { return static_cast<bool>(repairMan); }
    bool HasPlace() const override { return static_cast<bool>(repairMan->currentEngine); }
    bool HasRightTool() const override { return repairMan->HasCorrectRepairItem(); }
    engine::Vec2 BarPosition() const override { return repairMan->GetEngineFillBarPos(); }
    void ShowWrongTool() override { repairMan->ActivateErrorSprite(); }
    void StartWork() override { repairMan->StartRepairing(); }
    void Work(float seconds) override { repairMan->ProcessRepairAction(seconds); }
    void FinishWork() override { repairMan->Repair(); }
    void StopWork() override { repairMan->StopRepairing(); }
    engine::AudioSource* WorkSound() const override {
        return repairMan->currentEngine ? repairMan->currentEngine->GetEngineAudioSource()
                                        : nullptr;
    }
};
