#pragma once

// Registers the component types of the story add-ons (visits over the street).
void RegisterAddonsComponents();
