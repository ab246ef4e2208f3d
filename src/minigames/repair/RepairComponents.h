#pragma once

// Registers the repair plant's components with the scene loader.
void RegisterRepairComponents();
