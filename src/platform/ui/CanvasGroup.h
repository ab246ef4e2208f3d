#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace engine {

// Fades and locks a whole UI subtree: its alpha multiplies every widget's below it, and a
// group that is not interactable turns off every control below it.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    static void Describe(Fields<CanvasGroup>& f) {
        f.Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    }
};

}  // namespace engine
