#pragma once

namespace engine {

// Registers the engine layer's component types (UI, animation, audio) for scene files.
void RegisterPlatformComponents();

}  // namespace engine
