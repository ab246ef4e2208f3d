/*
 * Runs one linear volume fade per ambience loop. PlayOther rebuilds the fade table, and Update
 * advances it by the frame time until a fade has lasted kFadeSeconds. A new request replaces the
 * fades still in progress.
 */
#include "street/Story_AmbientSfx.h"

#include <algorithm>

#include "platform/engine/Time.h"

void Story_AmbientSfx::PlayOther(OtherType type) {
    fades_.assign(Others.size(), Fade{});
    for (std::size_t i = 0; i < Others.size(); ++i) {
        engine::AudioSource* source = Others[i].Source.Get();
        if (!source) continue;
        source->Play();
        // Fading from the present volume lets an interrupted fade turn round without a jump.
        fades_[i] = {source->volume, Others[i].Type == type ? Others[i].TargetVolume : 0.0f, 0,
                     true};
    }
}

void Story_AmbientSfx::Update() {
    const float dt = engine::Time::deltaTime();
    for (std::size_t i = 0; i < fades_.size() && i < Others.size(); ++i) {
        Fade& fade = fades_[i];
        engine::AudioSource* source = Others[i].Source.Get();
        if (!fade.running || !source) continue;
        fade.elapsed += dt;
        const float t = std::min(fade.elapsed / kFadeSeconds, 1.0f);
        // From 0.4 to 0, a quarter of a second in gives 0.3.
        source->volume = fade.from + (fade.to - fade.from) * t;
        if (t < 1) continue;
        fade.running = false;
        if (fade.to < 0.05f) source->Stop();
    }
}
