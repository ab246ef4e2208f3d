#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Reflect.h"

namespace engine {

// What every control shares: whether it takes input, and press, release and click. A click
// is a release over the control that was pressed. Derived controls say what a click does.
class Selectable : public Component {
public:
    bool interactable = true;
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
    virtual void Click() = 0;

    template <class S>
    static void Describe(Fields<S>& f) {
        f.Field("interactable", &Selectable::interactable);
    }

private:
    bool pressed_ = false;
};

}  // namespace engine
