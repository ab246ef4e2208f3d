/*
 * Turns press, hold and release into calls on the derived button: a press starts the work, each
 * physics step fills the bar and does a share of it, and a full bar finishes it. Release, a lost
 * place and a wrong tool all end through OnPointerUp. The other hooks are called only after
 * HasWorker, as they may use the worker unchecked.
 */
#include "minigames/common/HoldWorkButton.h"

#include "addons/TutManager.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"

void HoldWorkButton::Awake() {
    Selectable::Awake();
    pressed.Add(*this, [this] { OnPointerDown(); });
    released.Add(*this, [this] { OnPointerUp(); });
}

void HoldWorkButton::OnEnable() {
    if (buttonFill) buttonFill->fillAmount = 0;
}

void HoldWorkButton::OnPointerDown() {
    isPressed = true;
    // isPressed stays set with the wrong tool, so the next physics step shows the error mark.
    if (!HasWorker() || !HasRightTool()) return;
    if (engine::GameObject* bar = fillBarParent.Get()) {
        bar->transform.SetPosition(BarPosition());
        bar->SetActive(true);
    }
    StartWork();
}

void HoldWorkButton::Update() {
    const bool stopped = engine::Time::timeScale() == 0;
    // The flag gives one Stop and one Play for each pause instead of one per frame.
    if (isPressed && stopped && !silenced_) {
        silenced_ = true;
        if (engine::AudioSource* sound = HasWorker() ? WorkSound() : nullptr) sound->Stop();
    } else if (silenced_ && !stopped) {
        silenced_ = false;
        if (engine::AudioSource* sound = isPressed && HasWorker() ? WorkSound() : nullptr)
            sound->Play();
    }
}

void HoldWorkButton::FixedUpdate() {
    if (!isPressed || !HasWorker()) return;
    if (!HasPlace()) return OnPointerUp();
    if (!HasRightTool()) {
        ShowWrongTool();
        return OnPointerUp();
    }
    const float step = engine::Time::fixedDeltaTime();
    for (engine::Image* fill : {fillBarImage.Get(), buttonFill.Get()}) {
        if (fill) fill->fillAmount = engine::Clamp01(fill->fillAmount + step * fillSpeed);
    }
    Work(step);
    // At fillSpeed 1, steps of 0.02 s fill the bar in 50; 0.99 accepts a sum that rounding leaves
    // just below 1.
    if (fillBarImage && fillBarImage->fillAmount >= 0.99f) {
        FinishWork();
        if (TutManager::IsPending()) TutManager::MarkDone(myDialogueIndex);
        EmptyBar();
        isPressed = false;
    }
}

void HoldWorkButton::OnPointerUp() {
    isPressed = false;
    silenced_ = false;
    EmptyBar();
    if (HasWorker()) StopWork();
}

void HoldWorkButton::EmptyBar() {
    if (fillBarImage) fillBarImage->fillAmount = 0;
    if (fillBarParent) fillBarParent->SetActive(false);
}
