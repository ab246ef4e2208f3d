#pragma once

// Registers the menus' component types for scene files.
void RegisterMenusComponents();
