#pragma once

// The workplace frame, the pick-and-hand-over layer, the cleaning workplace and the workplace
// tutorial.
void RegisterMinigamesComponents();
