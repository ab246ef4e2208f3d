#pragma once

// Registers the story's component types with the scene loader.
void RegisterStoryComponents();
