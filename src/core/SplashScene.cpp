/*
 * Plays the splash sound when there is one and loads NextScene by name.
 */
#include "core/SplashScene.h"

#include "core/Scenes.h"

void SplashScene::PlayAudio() {
    if (engine::AudioSource* source = MyAudioSource.Get()) source->Play();
}

void SplashScene::OnEnd() {
    Scenes::LoadScene(NextScene);
}
