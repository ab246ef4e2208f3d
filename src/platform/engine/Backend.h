#pragma once

#include <string>

namespace engine {

class World;

// A presentation backend: reads input, draws the frame, plays sound. The headless backend does
// nothing of the kind; the SDL backend opens a window (or renders offscreen).
class Backend {
public:
    virtual ~Backend() = default;
    // Called at the start of a frame; returns false once the player asked to quit.
    virtual bool PollInput(World& world) = 0;
    virtual void Render(World& world) = 0;
    // Writes the last frame as a PNG; false (with a log line) if this backend cannot.
    virtual bool Screenshot(World& world, const std::string& path) = 0;
};

}  // namespace engine
