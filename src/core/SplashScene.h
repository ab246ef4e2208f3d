/*
 * Holds the splash sound and the name of the scene that follows, and registers its fields and
 * actions by name.
 */
#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// The splash screen. Its animation calls PlayAudio and, at its end, OnEnd.
class SplashScene : public engine::Component {
public:
    engine::Ref<engine::AudioSource> MyAudioSource;
    // Goes to Scenes::LoadScene unchanged; if that load fails, the current scene stays live.
    std::string NextScene;

    void PlayAudio();
    void OnEnd();

    static void Describe(engine::Fields<SplashScene>& f) {
        f.Field("MyAudioSource", &SplashScene::MyAudioSource)
            .Field("NextScene", &SplashScene::NextScene)
            .Action("PlayAudio", &SplashScene::PlayAudio)
            .Action("OnEnd", &SplashScene::OnEnd);
    }
};
