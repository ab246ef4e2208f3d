#include "platform/ui/Button.h"

#include "platform/engine/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiInputSystem.h"

namespace engine {

void Button::Awake() { world().GetSystem<UiInputSystem>(); }

bool Button::CanInteract() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const GameObject* o = &gameObject(); o; o = o->Parent()) {
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (g->enabled() && !g->interactable) return false;
        }
    }
    return true;
}

void Button::Press() {
    if (!CanInteract()) return;
    pressed_ = true;
    pressed.Raise();
}

void Button::Release(bool over) {
    if (!pressed_) return;
    pressed_ = false;
    released.Raise();
    if (over && CanInteract()) Click();
}

void Button::Click() {
    if (!CanInteract()) return;
    Ref<Button> self(this);
    InvokeAll(onClick);
    if (self) clicked.Raise();
}

}  // namespace engine
