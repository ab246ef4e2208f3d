#pragma once

namespace engine {

// Registers the world drawing components (Camera, SpriteRenderer) for scene files.
void RegisterRenderComponents();

}  // namespace engine
