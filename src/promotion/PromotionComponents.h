#pragma once

// Registers the component types of the cross-promotion.
void RegisterPromotionComponents();
