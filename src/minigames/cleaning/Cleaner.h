#pragma once

#include <string>
#include <vector>

#include "core/PlayerAudio.h"
#include "economy/PlayerWallet.h"
#include "minigames/cleaning/CleanItem.h"
#include "minigames/cleaning/DirtProducer.h"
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

// The hold button: with the right tool the dirt fades and the progress bar at the place fills
// each physics step until the place is clean; with the wrong tool the place's error mark
// flashes. Letting go early brings the dirt back to full strength.
class CleanButton : public engine::Selectable {
public:
    engine::Ref<Cleaner> cleaner;
    float fillSpeed = 1;  // fills per second
    engine::Ref<engine::Image> fillBarImage;
    engine::Ref<engine::Image> buttonFill;
    engine::Ref<engine::GameObject> fillBarParent;
    bool isPressed = false;
    int myDialogueIndex = 4;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void Click() override {}

    void OnPointerDown();
    void OnPointerUp();

    static void Describe(engine::Fields<CleanButton>& f) {
        engine::Selectable::Describe(f);
        f.Field("cleaner", &CleanButton::cleaner)
            .Field("fillSpeed", &CleanButton::fillSpeed)
            .Field("fillBarImage", &CleanButton::fillBarImage)
            .Field("buttonFill", &CleanButton::buttonFill)
            .Field("fillBarParent", &CleanButton::fillBarParent)
            .Field("myDialogueIndex", &CleanButton::myDialogueIndex);
    }

private:
    void EmptyBar();
};
