#pragma once

#include "platform/engine/Backend.h"

namespace engine {

// Draws nothing and plays nothing: for tests and for stepping the game as fast as it goes.
class HeadlessBackend : public Backend {
public:
    bool PollInput(World&) override { return true; }
    void Render(World&) override {}
    bool Screenshot(World& world, const std::string& path) override;
};

}  // namespace engine
