#pragma once

// Registers the component types of the economy.
void RegisterEconomyComponents();
