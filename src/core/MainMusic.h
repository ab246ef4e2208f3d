#pragma once

#include "core/Registered.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// The menu music with its fades, and the shared click sound of the user interface. The full
// volume and the fade length come from the build's settings when the component is created.
class MainMusic : public engine::Component, public Registered<MainMusic> {
public:
    engine::Ref<engine::AudioSource> MyAudioSource;
    engine::Ref<engine::AudioSource> ClickAudioSource;
    float MaxVolume = 1;
    float FadeTime = 1;  // seconds

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Starts the music if it is not playing, and fades it to MaxVolume either way.
    void Play();
    // Fades the music out and then stops it; nothing when it is not playing.
    void Stop();
    void Click();
    bool IsPlaying() const;
    void Mute();
    void UnMute();

    static void Describe(engine::Fields<MainMusic>& f) {
        f.Field("MyAudioSource", &MainMusic::MyAudioSource)
            .Field("ClickAudioSource", &MainMusic::ClickAudioSource)
            .Action("Play", &MainMusic::Play)
            .Action("Stop", &MainMusic::Stop)
            .Action("Click", &MainMusic::Click);
    }

private:
    void StartFade(float target);

    bool fading_ = false;
    float fadeFrom_ = 0;
    float fadeTo_ = 0;
    float elapsed_ = 0;
    float duration_ = 0;
};
