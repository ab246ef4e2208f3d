#pragma once

#include "minigames/repair/Engine.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// A tank with a needle gauge: broken, the needle trembles in the red and a red mark lights.
class Tank : public Engine {
public:
    engine::Ref<engine::GameObject> tankNeedle;
    engine::Ref<engine::Animator> needleAnimator;  // bool "IsBroken"
    engine::Ref<engine::GameObject> redSprite;
    float minGreenRange = 240;  // needle angles, degrees
    float maxGreenRange = 340;
    float minRedRange = 110;
    float maxRedRange = 165;

    static void Describe(engine::Fields<Tank>& f) {
        DescribeEngine(f);
        f.Field("tankNeedle", &Tank::tankNeedle)
            .Field("needleAnimator", &Tank::needleAnimator)
            .Field("redSprite", &Tank::redSprite)
            .Field("minGreenRange", &Tank::minGreenRange)
            .Field("maxGreenRange", &Tank::maxGreenRange)
            .Field("minRedRange", &Tank::minRedRange)
            .Field("maxRedRange", &Tank::maxRedRange);
    }

protected:
    void ShowBrokenLook() override;
    void ShowFineLook() override;

private:
    void Needle(float minAngle, float maxAngle, bool broken);
};
