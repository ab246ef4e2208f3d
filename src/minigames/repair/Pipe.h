#pragma once

#include <vector>

#include "minigames/repair/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// A pipe with valves: it breaks at one valve (never the same one twice in a row), which
// smokes; the wrench turns that valve while the button is held.
class Pipe : public Engine {
public:
    struct Valve {
        engine::Ref<engine::GameObject> valveSpriteTransform;
        engine::Ref<engine::GameObject> smoke;
        engine::Ref<engine::GameObject> indicatorPosition;

        static void Describe(engine::Fields<Valve>& f) {
            f.Field("valveSpriteTransform", &Valve::valveSpriteTransform)
                .Field("smoke", &Valve::smoke)
                .Field("indicatorPosition", &Valve::indicatorPosition);
        }
    };

    float rotateSpeed = 180;  // degrees per second
    std::vector<Valve> valves;
    int currentValve = -1;
    int lastValveIndex = -1;

    void ProcessRepairing(float seconds) override;

    static void Describe(engine::Fields<Pipe>& f) {
        DescribeEngine(f);
        f.Field("rotateSpeed", &Pipe::rotateSpeed).Field("valves", &Pipe::valves);
    }

protected:
    void ShowBrokenLook() override;
    void ShowFineLook() override;
    void PlaceMarks() override;

private:
    Valve* Current();
};
