#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/System.h"

namespace engine {

// A source of sound on an object: one clip (asset path under content/audio), looping or not,
// plus one-shot sounds over it. `output` names the mixer group it is routed to ("Music",
// "Dialogue", "Car", "Environment"), empty for none. A source that is disabled stops; one that
// plays on awake starts again when it is enabled.
class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    std::string output;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Play();
    // Stops the clip and every one-shot sound.
    void Stop();
    void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1);
    // True while the clip or a one-shot sound plays.
    bool isPlaying() const { return playing_ || !oneShots_.empty(); }
    // Seconds into the clip.
    float time() const { return position_; }

    // Moves the clip and the one-shots on by `seconds` of real time; sounds that do not loop
    // end at their clip's length.
    void Advance(float seconds);

    // For audio outputs. The clip itself plays (one-shots aside).
    bool clipPlaying() const { return playing_; }
    // Goes up with every Play, so an output sees a restart that happened between two frames.
    std::uint32_t playCount() const { return playCount_; }
    // The level to play at now: volume times the mixer group's gain; 0 when muted.
    float EffectiveVolume() const;

    static void Describe(Fields<AudioSource>& f) {
        f.Field("clip", &AudioSource::clip)
            .Field("volume", &AudioSource::volume)
            .Field("pitch", &AudioSource::pitch)
            .Field("loop", &AudioSource::loop)
            .Field("mute", &AudioSource::mute)
            .Field("playOnAwake", &AudioSource::playOnAwake)
            .Field("output", &AudioSource::output)
            .Action("Play", &AudioSource::Play)
            .Action("Stop", &AudioSource::Stop);
    }

private:
    float LengthOf(const std::string& clipPath) const;

    bool playing_ = false;
    float position_ = 0;
    std::uint32_t playCount_ = 0;
    std::vector<float> oneShots_;  // seconds left of each one-shot sound
};

// Lengths of audio clips in seconds, 0 while unknown. An audio backend records the lengths of
// the clips it decodes; otherwise they are read from the files' headers on first use.
class AudioClips {
public:
    static float Length(const std::string& clip);
    static void SetLength(const std::string& clip, float seconds);
    // The known length, else the one read from the clip's file under `contentRoot` (a file
    // that cannot be read is tried once).
    static float Find(const std::filesystem::path& contentRoot, const std::string& clip);
    static void Reset();
};

// What plays sources' sounds: a backend with an audio device. Without one, sources still keep
// time, so the game behaves the same with and without sound.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Once a frame for every source: start, restart or stop its clip, set the levels.
    virtual void Sync(AudioSource& source) = 0;
    virtual void PlayOneShot(AudioSource& source, const std::string& clip, float volumeScale) = 0;
    virtual void Stop(AudioSource& source) = 0;
    // The source is going away; forget it.
    virtual void Release(AudioSource& source) = 0;
};

class AudioSystem : public System {
public:
    void Run(Phase phase, World& world) override;
    void Add(AudioSource& s);
    void Remove(AudioSource& s);
    const std::vector<AudioSource*>& Sources() const { return sources_; }
    // nullptr detaches; the previous output is told to forget every source.
    void SetOutput(AudioOutput* output);
    AudioOutput* output() const { return output_; }

private:
    std::vector<AudioSource*> sources_;
    AudioOutput* output_ = nullptr;
};

}  // namespace engine
