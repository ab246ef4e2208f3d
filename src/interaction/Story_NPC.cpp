/*
 * Turns a figure by the sign of its x scale, keeping its size.
 */
#include "interaction/Story_NPC.h"

#include <cmath>

void Story_NPC::LookAtPlayer(float x) {
    engine::Vec2& scale = transform().localScale;
    // Saved on the first turn only, so repeated calls keep the original facing.
    if (!looking_) normalScaleX_ = scale.x;
    looking_ = true;
    const float size = std::abs(scale.x);
    scale.x = x >= transform().position().x ? size : -size;
}

void Story_NPC::LookNormal() {
    if (!looking_) return;
    looking_ = false;
    transform().localScale.x = normalScaleX_;
}
