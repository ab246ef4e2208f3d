#pragma once

#include "platform/engine/ComponentRegistry.h"

// Registers the text and language component types for scene files.
void RegisterTextComponents(engine::ComponentRegistry& registry);
