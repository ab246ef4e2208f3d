#pragma once

#include "core/Registered.h"

// The player character's freeze stack as the parts below the street reach it: a conversation
// freezes the character once when it starts and unfreezes it once when it ends. The street
// controller registers itself while it lives; in a scene without a street nothing freezes.
class CharacterFreeze : public Registered<CharacterFreeze> {
public:
    virtual ~CharacterFreeze() = default;

    virtual void FreezeCharacter() = 0;
    virtual void UnFreeze() = 0;
};
