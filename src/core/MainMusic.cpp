/*
 * Play and Stop only choose a target volume through StartFade; Update then moves the source there
 * frame by frame. Awake leaves the source silent and stopped, so the first Play rises from 0.
 */
#include "core/MainMusic.h"

#include "core/GameSettings.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"

void MainMusic::Awake() {
    Register(*this);
    MaxVolume = GameSettings::Current().MaxVolume;
    FadeTime = GameSettings::Current().FadeTime;
    if (engine::AudioSource* music = MyAudioSource.Get()) {
        music->volume = 0;
        music->Stop();
    }
}

void MainMusic::OnDestroy() {
    Unregister(*this);
}

void MainMusic::StartFade(float target) {
    engine::AudioSource* music = MyAudioSource.Get();
    fading_ = true;
    fadeFrom_ = music ? music->volume : 0;
    fadeTo_ = target;
    elapsed_ = 0;
    duration_ = FadeTime;
}

void MainMusic::Play() {
    engine::AudioSource* music = MyAudioSource.Get();
    if (!music) return;
    // Music still fading out counts as playing, so it turns back up without restarting, and a mute
    // set meanwhile stays.
    if (!music->isPlaying()) {
        music->mute = false;
        music->Play();
    }
    StartFade(MaxVolume);
}

void MainMusic::Stop() {
    engine::AudioSource* music = MyAudioSource.Get();
    if (music && music->isPlaying()) StartFade(0);
}

void MainMusic::Update() {
    engine::AudioSource* music = MyAudioSource.Get();
    if (!fading_ || !music) return;
    elapsed_ += engine::Time::deltaTime();
    // A zero duration counts as complete, which avoids the division and jumps to the target.
    const float fraction = duration_ > 0 ? elapsed_ / duration_ : 1;
    if (fraction < 1) {
        music->volume = engine::Lerp(fadeFrom_, fadeTo_, fraction);
        return;
    }
    music->volume = fadeTo_;
    // Stop passes an exact 0, so no tolerance is needed.
    if (fadeTo_ == 0 && music->isPlaying()) music->Stop();
}

void MainMusic::Click() {
    if (engine::AudioSource* click = ClickAudioSource.Get()) click->PlayOneShot(click->clip);
}

bool MainMusic::IsPlaying() const {
    const engine::AudioSource* music = MyAudioSource.Get();
    return music && music->isPlaying();
}

void MainMusic::Mute() {
    if (engine::AudioSource* music = MyAudioSource.Get()) music->mute = true;
}

void MainMusic::UnMute() {
    if (engine::AudioSource* music = MyAudioSource.Get()) music->mute = false;
}
