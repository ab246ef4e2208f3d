#pragma once

#include <vector>

#include "platform/engine/System.h"

namespace engine {

class SpriteRenderer;

// Before each frame is drawn, checks every sprite renderer against the enabled cameras' views
// and tells the components of its object when it comes into view (OnBecameVisible) or leaves
// it (OnBecameInvisible). A renderer that is disabled, or whose object is, is out of view.
class VisibilitySystem : public System {
public:
    void Run(Phase phase, World& world) override;
    void Add(SpriteRenderer& r);
    void Remove(SpriteRenderer& r);

private:
    std::vector<SpriteRenderer*> renderers_;
};

}  // namespace engine
