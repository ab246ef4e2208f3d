#pragma once

#include <vector>

#include "platform/engine/BoundAction.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"

namespace engine {

// An on/off switch. A click flips `isOn`; every change (by a click or by SetIsOn) runs the
// scene file's bound actions, then the code's subscribers with the new value. The optional
// `graphic` (a check mark, a lit lamp) is shown exactly while the switch is on.
class Toggle : public Selectable {
public:
    bool isOn = false;
    Ref<GameObject> graphic;
    std::vector<BoundAction> onValueChanged;
    Event<bool> valueChanged;

    void Awake() override;

    // Flips the switch when it takes input.
    void Click() override;
    void SetIsOn(bool on);
    // For code that mirrors a saved setting into the switch: no bound action, no event.
    void SetIsOnWithoutNotify(bool on);

    static void Describe(Fields<Toggle>& f) {
        Selectable::Describe(f);
        f.Field("isOn", &Toggle::isOn)
            .Field("graphic", &Toggle::graphic)
            .Field("onValueChanged", &Toggle::onValueChanged)
            .Action("Click", &Toggle::Click)
            .Action("SetIsOn", &Toggle::SetIsOn);
    }

private:
    void ShowGraphic();
};

}  // namespace engine
