#include "platform/store/Preferences.h"

#include "platform/store/MemoryStore.h"

namespace store {
namespace {

struct Installed {
    MemoryStore defaultPlain;
    MemoryStore defaultProtected;
    KeyValueStore* plain = nullptr;
    KeyValueStore* protectedStore = nullptr;
};

// Function-local so the stores exist before any static initialiser of another unit uses them.
Installed& State() {
    static Installed state;
    return state;
}

}  // namespace

KeyValueStore& Preferences::Plain() {
    Installed& s = State();
    return s.plain ? *s.plain : s.defaultPlain;
}

KeyValueStore& Preferences::Protected() {
    Installed& s = State();
    return s.protectedStore ? *s.protectedStore : s.defaultProtected;
}

void Preferences::Install(KeyValueStore* plain, KeyValueStore* protectedStore) {
    Installed& s = State();
    s.plain = plain;
    s.protectedStore = protectedStore;
}

}  // namespace store
