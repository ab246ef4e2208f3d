#pragma once

// Registers the dialogue component types for scene files.
void RegisterDialogueComponents();
