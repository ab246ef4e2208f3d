#pragma once

// The order desk, the passers-by and the two checking stations of the parcel counters.
void RegisterParcelsComponents();
