#pragma once

namespace engine {

class World;

// The frame's phases, in order, at which engine systems (UI input, physics, animation,
// rendering, the network) run between the component hooks.
enum class Phase {
    Input,      // after the backend's input is read, before any hook
    FixedStep,  // after each round of FixedUpdate
    Animate,    // after Update and the timers, before LateUpdate
    Render,     // after LateUpdate
    Deliver,    // after rendering: replies of the outside world
};

class System {
public:
    virtual ~System() = default;
    virtual void Run(Phase phase, World& world) = 0;
};

}  // namespace engine
