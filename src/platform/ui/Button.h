#pragma once

#include <vector>

#include "platform/engine/BoundAction.h"
#include "platform/ui/Selectable.h"

namespace engine {

// A push button: a click runs the scene file's bound actions first, then the code's
// subscribers.
class Button : public Selectable {
public:
    std::vector<BoundAction> onClick;
    Event<> clicked;

    void Click() override;

    static void Describe(Fields<Button>& f) {
        Selectable::Describe(f);
        f.Field("onClick", &Button::onClick).Action("Click", &Button::Click);
    }
};

}  // namespace engine
