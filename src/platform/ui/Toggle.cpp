/*
 * Leads clicks through SetIsOn, which ignores an unchanged value and updates the graphic before
 * listeners run.
 */
#include "platform/ui/Toggle.h"

namespace engine {

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::Click() {
    if (!CanInteract()) return;
    SetIsOn(!isOn);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    SetIsOnWithoutNotify(on);
    // A bound action may destroy the toggle, so `self` guards the event.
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
