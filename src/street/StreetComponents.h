#pragma once

// Registers the components of the story street.
void RegisterStreetComponents();
