#pragma once

// Registers every component type of the engine layer and of the game, so that scene files can
// name them. Safe to call more than once.
void RegisterGameComponents();
