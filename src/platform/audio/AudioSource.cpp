/*
 * Keeps time for sound sources whether or not an audio output is attached. A source joins its
 * world's AudioSystem in Awake and leaves it in OnDestroy; in the Render phase the system moves
 * every source on, then lets the output sync to the result. Clip lengths, which decide when a
 * sound ends, sit in process-wide tables that Play and PlayOneShot fill on first use, so Advance
 * needs no file access.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipLength.h"
#include "platform/engine/Assets.h"
#include "platform/engine/World.h"

namespace engine {
namespace {

std::map<std::string, float>& Lengths() {
    static std::map<std::string, float> lengths;
    return lengths;
}

std::set<std::string>& Unreadable() {
    static std::set<std::string> unreadable;
    return unreadable;
}

}  // namespace

float AudioClips::Length(const std::string& clip) {
    auto it = Lengths().find(clip);
    return it == Lengths().end() ? 0 : it->second;
}

void AudioClips::SetLength(const std::string& clip, float seconds) {
    Lengths()[clip] = seconds;
}

float AudioClips::Find(const std::filesystem::path& contentRoot, const std::string& clip) {
    if (const float known = Length(clip); known > 0 || clip.empty()) return known;
    // A clip that failed once is not read again until Reset, though a length recorded through
    // SetLength still wins because it is checked first.
    if (Unreadable().count(clip)) return 0;
    const std::filesystem::path file = ResolveAsset(contentRoot, clip);
    const std::optional<float> seconds = file.empty() ? std::nullopt : ClipLength::Read(file);
    if (!seconds || *seconds <= 0) {
        Unreadable().insert(clip);
        return 0;
    }
    SetLength(clip, *seconds);
    return *seconds;
}

void AudioClips::Reset() {
    Lengths().clear();
    Unreadable().clear();
}

void AudioSource::Awake() {
    world().GetSystem<AudioSystem>().Add(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    AudioSystem& system = world().GetSystem<AudioSystem>();
    if (AudioOutput* out = system.output()) out->Release(*this);
    // The system's list holds a bare pointer, so the source has to leave it before its memory
    // goes.
    system.Remove(*this);
}

float AudioSource::LengthOf(const std::string& clipPath) const {
    return AudioClips::Find(world().contentRoot(), clipPath);
}

void AudioSource::Play() {
    playing_ = true;
    position_ = 0;
    ++playCount_;
    // Called only to get the length into the table, where Advance looks it up without reading
    // files.
    LengthOf(clip);
}

void AudioSource::Stop() {
    // Taken before the fields it depends on are cleared, so that the output is told only when
    // something was sounding.
    const bool wasPlaying = isPlaying();
    playing_ = false;
    position_ = 0;
    oneShots_.clear();
    if (!wasPlaying) return;
    if (AudioOutput* out = world().GetSystem<AudioSystem>().output()) out->Stop(*this);
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    if (oneShotClip.empty()) return;
    // A one-shot whose length is unknown cannot be timed; it still sounds if an output plays it.
    if (const float length = LengthOf(oneShotClip); length > 0) oneShots_.push_back(length);
    if (AudioOutput* out = world().GetSystem<AudioSystem>().output())
        out->PlayOneShot(*this, oneShotClip, volumeScale);
}

float AudioSource::EffectiveVolume() const {
    if (mute) return 0;
    return std::clamp(volume, 0.0f, 1.0f) * AudioMixer::GroupGain(output);
}

void AudioSource::Advance(float seconds) {
    for (float& left : oneShots_) left -= seconds;
    std::erase_if(oneShots_, [](float left) { return left <= 0; });
    if (!playing_) return;
    position_ += seconds * pitch;
    const float length = AudioClips::Length(clip);
    // With no known length the clip counts as playing until Stop.
    if (length <= 0) return;
    if (position_ >= length) {
        if (loop) {
            // Keeps the overshoot so that loops do not drift: 2.5 s into a 2 s clip becomes 0.5 s.
            position_ = std::fmod(position_, length);
        } else {
            playing_ = false;
            position_ = 0;
        }
    }
}

void AudioSystem::Add(AudioSource& s) {
    sources_.push_back(&s);
}

void AudioSystem::Remove(AudioSource& s) {
    std::erase(sources_, &s);
}

void AudioSystem::SetOutput(AudioOutput* output) {
    if (output == output_) return;
    if (output_) {
        for (AudioSource* s : sources_) output_->Release(*s);
    }
    output_ = output;
}

void AudioSystem::Run(Phase phase, World& world) {
    if (phase != Phase::Render) return;
    for (AudioSource* s : sources_) s->Advance(world.clock().unscaledDeltaTime);
    // A second pass, so the output sees each source after its time has moved and a clip that has
    // just ended already reads as stopped.
    if (output_) {
        for (AudioSource* s : sources_) output_->Sync(*s);
    }
}

}  // namespace engine
