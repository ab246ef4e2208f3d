/*
 * Keeps one pressed flag between Press and Release, so a release without a press does nothing and
 * a click needs both.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiInputSystem.h"

namespace engine {

void Selectable::Awake() {
    world().GetSystem<UiInputSystem>();
}

bool Selectable::CanInteract() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const GameObject* o = &gameObject(); o; o = o->Parent()) {
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (g->enabled() && !g->interactable) return false;
        }
    }
    return true;
}

void Selectable::Press() {
    if (!CanInteract()) return;
    pressed_ = true;
    pressed.Raise();
}

void Selectable::Release(bool over) {
    if (!pressed_) return;
    pressed_ = false;
    // Subscribers of `released` may destroy this control, so `self` is tested before CanInteract
    // reads any member again.
    Ref<Selectable> self(this);
    released.Raise();
    if (self && over && CanInteract()) Click();
}

}  // namespace engine
