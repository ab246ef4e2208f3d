/*
 * Runs the bound actions, then raises the event if the button still exists.
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::Click() {
    if (!CanInteract()) return;
    Ref<Button> self(this);
    InvokeAll(onClick);
    if (self) clicked.Raise();
}

}  // namespace engine
