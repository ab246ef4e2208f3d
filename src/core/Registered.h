#pragma once

// The one live implementation of an interface that the core calls but that lives in a game
// folder above it: the implementation registers itself while it lives, so the core never
// includes its header, and callers find none while it is not loaded.
template <class Interface>
class Registered {
public:
    static Interface* Instance() { return instance_; }
    // A later registration replaces an earlier one.
    static void Register(Interface* implementation) { instance_ = implementation; }
    // Only the registered implementation takes itself out.
    static void Unregister(const Interface* implementation) {
        if (instance_ == implementation) instance_ = nullptr;
    }

private:
    static inline Interface* instance_ = nullptr;
};
