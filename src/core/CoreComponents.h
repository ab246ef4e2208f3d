#pragma once

// Registers the game frame's component types for scene files.
void RegisterCoreComponents();
