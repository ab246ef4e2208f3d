#pragma once

// Registers the component types of the street's interaction layer.
void RegisterInteractionComponents();
