#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/engine/Math.h"

// The backend the app hands to the world: it forwards to the real one and lets the automation
// runner add input of its own after the real input of a frame has been read.
class DrivenBackend : public engine::Backend {
public:
    explicit DrivenBackend(engine::Backend& inner) : inner_(inner) {}

    bool PollInput(engine::World& world) override;
    void Render(engine::World& world) override { inner_.Render(world); }
    bool Screenshot(engine::World& world, const std::string& path) override {
        return inner_.Screenshot(world, path);
    }

    // Applied at the start of the next frame, after the real backend's input.
    void QueuePointer(engine::Vec2 canvasPosition, bool held);
    void QueueKey(std::string key, bool held);

private:
    engine::Backend& inner_;
    std::optional<std::pair<engine::Vec2, bool>> pointer_;
    std::vector<std::pair<std::string, bool>> keys_;
};
