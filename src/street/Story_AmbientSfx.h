#pragma once

#include <vector>

#include "addons/AdditiveBase.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// The ambience loops of the street and of the interiors visited over it. One of them is the
// current one at a time; asking for another cross-fades every loop over a second.
class Story_AmbientSfx : public engine::Component {
public:
    using OtherType = AmbientOtherType;

    struct OA {
        engine::Ref<engine::AudioSource> Source;
        OtherType Type = OtherType::Street;
        float TargetVolume = 0.4f;  // the volume while this ambience is the current one

        static void Describe(engine::Fields<OA>& f) {
            f.Field("Source", &OA::Source)
                .Field("Type", &OA::Type)
                .Field("TargetVolume", &OA::TargetVolume);
        }
    };

    std::vector<OA> Others;

    // Restarts every loop and fades `type`'s in, the others out (and stops them once silent).
    void PlayOther(OtherType type);
    void Update() override;

    static constexpr float kFadeSeconds = 1;

    static void Describe(engine::Fields<Story_AmbientSfx>& f) {
        f.Field("Others", &Story_AmbientSfx::Others);
    }

private:
    struct Fade {
        float from = 0;
        float to = 0;
        float elapsed = 0;
        bool running = false;
    };
    std::vector<Fade> fades_;  // one per entry of Others
};
