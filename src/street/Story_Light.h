#pragma once

#include "platform/engine/Reflect.h"
#include "street/PlayerZone.h"

// A light or glow that dims while the player stands in it, so the figure is not lost in the
// glare: its animator's bool "Show" is off while the player is inside its trigger.
class Story_Light : public PlayerZone {
public:
    Story_Light() : PlayerZone("Show", false) {}

    static void Describe(engine::Fields<Story_Light>& f) {
        f.Field("MyAnimator", &Story_Light::MyAnimator);
    }
};
