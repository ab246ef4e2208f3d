#pragma once

#include "platform/engine/Reflect.h"
#include "street/PlayerZone.h"

// A foreground object (a tree before the alley, a parked cart) that fades while the player
// walks behind it: its animator's bool "Fade" is on while the player is inside its trigger.
class Story_FrontObjects : public PlayerZone {
public:
    Story_FrontObjects() : PlayerZone("Fade", true) {}

    static void Describe(engine::Fields<Story_FrontObjects>& f) {
        f.Field("MyAnimator", &Story_FrontObjects::MyAnimator);
    }
};
