#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

// The limits of one environment of the street: the camera never shows beyond LeftLimit and
// RightLimit; the character walks between PlayerLeftLimit and PlayerRightLimit (before the
// blocking objects narrow that).
class Story_Env : public engine::Component {
public:
    float LeftLimit = -10;
    float RightLimit = 10;
    float PlayerLeftLimit = -8;
    float PlayerRightLimit = 8;

    // Reversed player limits are scene data gone wrong: told once, then used swapped.
    void Awake() override;

    static void Describe(engine::Fields<Story_Env>& f) {
        f.Field("LeftLimit", &Story_Env::LeftLimit)
            .Field("RightLimit", &Story_Env::RightLimit)
            .Field("PlayerLeftLimit", &Story_Env::PlayerLeftLimit)
            .Field("PlayerRightLimit", &Story_Env::PlayerRightLimit)
            .Order(-50);
    }
};
