#pragma once

// Registers the advertising component types for scene files.
void RegisterAdsComponents();
