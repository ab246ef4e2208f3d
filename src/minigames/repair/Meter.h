/*
 * Declares the machine that shows its state purely through lights, leaving breaking, counting and
 * repairing to the Engine base, which calls the two look overrides.
 */
#pragma once

#include <string>

#include "minigames/repair/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/render/SpriteRenderer.h"

// A control meter with lights: green when fine, red when broken.
class Meter : public Engine {
public:
    engine::Ref<engine::GameObject> bigGreenLight;
    engine::Ref<engine::GameObject> bigRedLight;
    engine::Ref<engine::SpriteRenderer> lightsSprite;
    std::string greenLights;
    std::string redLights;

    // The shared machine fields are added first through DescribeEngine; without that call
    // neededRepairType, repairMan and the others would not be described for a meter.
    static void Describe(engine::Fields<Meter>& f) {
        DescribeEngine(f);
        f.Field("bigGreenLight", &Meter::bigGreenLight)
            .Field("bigRedLight", &Meter::bigRedLight)
            .Field("lightsSprite", &Meter::lightsSprite)
            .Field("greenLights", &Meter::greenLights)
            .Field("redLights", &Meter::redLights);
    }

protected:
    void ShowBrokenLook() override;
    void ShowFineLook() override;

private:
    void Lights(bool broken);
};
