#pragma once

#include <vector>

#include "platform/engine/BoundAction.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine {

// An on/off switch. A click flips `isOn`; every change (by a click or by SetIsOn) runs the
// scene file's bound actions, then the code's subscribers with the new value. The optional
// `graphic` (a check mark, a lit lamp) is shown exactly while the switch is on.
class Toggle : public Component {
public:
    bool isOn = false;
    bool interactable = true;
    Ref<GameObject> graphic;
    std::vector<BoundAction> onValueChanged;
    Event<bool> valueChanged;
    Event<> pressed;
    Event<> released;

    void Awake() override;

    // Same rule as a button: interactable, active and enabled, and no canvas group above it
    // locks it.
    bool CanInteract() const;
    bool IsPressed() const { return pressed_; }

    void Press();
    void Release(bool over = true);
    // Flips the switch when it takes input.
    void Click();
    void SetIsOn(bool on);
    // For code that mirrors a saved setting into the switch: no bound action, no event.
    void SetIsOnWithoutNotify(bool on);

    static void Describe(Fields<Toggle>& f) {
        f.Field("isOn", &Toggle::isOn)
            .Field("interactable", &Toggle::interactable)
            .Field("graphic", &Toggle::graphic)
            .Field("onValueChanged", &Toggle::onValueChanged)
            .Action("Click", &Toggle::Click)
            .Action("SetIsOn", &Toggle::SetIsOn);
    }

private:
    void ShowGraphic();

    bool pressed_ = false;
};

}  // namespace engine
