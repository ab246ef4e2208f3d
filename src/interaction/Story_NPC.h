#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

// A figure of the street that turns toward the player while it talks and back afterwards.
// Facing is the sign of the object's x scale (positive: facing right).
class Story_NPC : public engine::Component {
public:
    // Faces the given x and remembers the facing it had.
    void LookAtPlayer(float x);
    void LookNormal();

    static void Describe(engine::Fields<Story_NPC>&) {}

private:
    float normalScaleX_ = 1;
    bool looking_ = false;
};
