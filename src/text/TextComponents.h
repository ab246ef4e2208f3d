#pragma once

#include "platform/engine/ComponentRegistry.h"

// Registers the text and language component types for scene files, and installs the shaping
// that labels marked Persian draw with.
void RegisterTextComponents(engine::ComponentRegistry& registry);
