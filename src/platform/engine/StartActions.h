#pragma once

#include <vector>

#include "platform/engine/BoundAction.h"
#include "platform/engine/Component.h"

namespace engine {

// Runs its bound actions when it starts: scene-file glue for "when this scene is up, do X"
// (show the coin boards on a screen, start a tune) without a script of its own.
class StartActions : public Component {
public:
    std::vector<BoundAction> actions;

    void Start() override { InvokeAll(actions); }

    static void Describe(Fields<StartActions>& f) { f.Field("actions", &StartActions::actions); }
};

}  // namespace engine
