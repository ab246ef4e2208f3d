#pragma once

#include <string>

#include "core/Registered.h"

// Who the online login says the player is, for the screens below the online layer (the
// options' version line). The login registers itself here while it lives.
class PlayerIdentity : public Registered<PlayerIdentity> {
public:
    virtual ~PlayerIdentity() = default;
    // The backend's id of the player; empty until a login has succeeded.
    virtual std::string PlayerId() const = 0;
};
