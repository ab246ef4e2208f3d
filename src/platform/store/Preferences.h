#pragma once

#include "platform/store/KeyValueStore.h"

namespace store {

// The two process-wide preference stores: plain (settings) and protected (the player's
// progress and wallet). The app installs the SQLite stores at start; a test world installs
// in-memory ones. Until something is installed, both are empty in-memory stores.
class Preferences {
public:
    static KeyValueStore& Plain();
    static KeyValueStore& Protected();

    // The stores must outlive their installation; pass nullptr to go back to the defaults.
    static void Install(KeyValueStore* plain, KeyValueStore* protectedStore);
};

}  // namespace store
