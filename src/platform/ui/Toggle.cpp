#include "platform/ui/Toggle.h"

#include "platform/engine/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiInputSystem.h"

namespace engine {

void Toggle::Awake() {
    world().GetSystem<UiInputSystem>();
    ShowGraphic();
}

bool Toggle::CanInteract() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const GameObject* o = &gameObject(); o; o = o->Parent()) {
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (g->enabled() && !g->interactable) return false;
        }
    }
    return true;
}

void Toggle::Press() {
    if (!CanInteract()) return;
    pressed_ = true;
    pressed.Raise();
}

void Toggle::Release(bool over) {
    if (!pressed_) return;
    pressed_ = false;
    Ref<Toggle> self(this);
    released.Raise();
    if (self && over && CanInteract()) Click();
}

void Toggle::Click() {
    if (!CanInteract()) return;
    SetIsOn(!isOn);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    SetIsOnWithoutNotify(on);
    Ref<Toggle> self(this);
    InvokeAll(onValueChanged);
    if (self) valueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (GameObject* g = graphic.Get()) g->SetActive(isOn);
}

}  // namespace engine
