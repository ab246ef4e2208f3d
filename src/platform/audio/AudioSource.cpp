#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <map>

#include "platform/engine/World.h"

namespace engine {
namespace {

std::map<std::string, float>& Lengths() {
    static std::map<std::string, float> lengths;
    return lengths;
}

}  // namespace

float AudioClips::Length(const std::string& clip) {
    auto it = Lengths().find(clip);
    return it == Lengths().end() ? 0 : it->second;
}

void AudioClips::SetLength(const std::string& clip, float seconds) { Lengths()[clip] = seconds; }

void AudioSource::Awake() {
    world().GetSystem<AudioSystem>().Add(*this);
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy() { world().GetSystem<AudioSystem>().Remove(*this); }

void AudioSource::Play() {
    playing_ = true;
    position_ = 0;
}

void AudioSource::Stop() {
    playing_ = false;
    position_ = 0;
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    (void)oneShotClip;
    (void)volumeScale;
}

void AudioSource::Advance(float seconds) {
    if (!playing_) return;
    position_ += seconds * pitch;
    const float length = AudioClips::Length(clip);
    if (length <= 0) return;
    if (position_ >= length) {
        if (loop) {
            position_ = std::fmod(position_, length);
        } else {
            Stop();
        }
    }
}

void AudioSystem::Add(AudioSource& s) { sources_.push_back(&s); }

void AudioSystem::Remove(AudioSource& s) { std::erase(sources_, &s); }

void AudioSystem::Run(Phase phase, World& world) {
    if (phase != Phase::Render) return;
    for (AudioSource* s : sources_) s->Advance(world.clock().unscaledDeltaTime);
}

}  // namespace engine
