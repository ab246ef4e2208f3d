#pragma once

#include <vector>

#include "platform/engine/BoundAction.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace engine {

// A control that reports press, release and click. A click is a release over the control that
// was pressed; the scene file's bound actions run first, then the code's subscribers.
class Button : public Component {
public:
    bool interactable = true;
    std::vector<BoundAction> onClick;
    Event<> clicked;
    Event<> pressed;
    Event<> released;

    // Brings pointer routing into the world.
    void Awake() override;

    // True when the control takes input: interactable, active and enabled, and no canvas group
    // above it locks it.
    bool CanInteract() const;
    bool IsPressed() const { return pressed_; }

    void Press();
    void Release(bool over = true);
    void Click();

    static void Describe(Fields<Button>& f) {
        f.Field("interactable", &Button::interactable)
            .Field("onClick", &Button::onClick)
            .Action("Click", &Button::Click);
    }

private:
    bool pressed_ = false;
};

}  // namespace engine
