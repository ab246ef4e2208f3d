#pragma once

// The player character's freeze stack as the parts below the street reach it: a conversation
// freezes the character once when it starts and unfreezes it once when it ends. The street
// controller registers itself while it lives; in a scene without a street nothing freezes.
class CharacterFreeze {
public:
    virtual ~CharacterFreeze() = default;

    virtual void FreezeCharacter() = 0;
    virtual void UnFreeze() = 0;

    static CharacterFreeze* Instance() { return instance_; }
    static void Register(CharacterFreeze* freeze) { instance_ = freeze; }
    static void Unregister(const CharacterFreeze* freeze) {
        if (instance_ == freeze) instance_ = nullptr;
    }
    static void Reset() { instance_ = nullptr; }

private:
    static inline CharacterFreeze* instance_ = nullptr;
};
