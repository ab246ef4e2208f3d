#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/System.h"

namespace engine {

// A source of sound on an object: one clip (asset path under content/audio), looping or not,
// plus one-shot sounds over it. `output` names the mixer group it is routed to ("Music",
// "Dialogue", "Car", "Environment"), empty for none.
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
    void OnDestroy() override;

    void Play();
    void Stop();
    void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1);
    bool isPlaying() const { return playing_; }
    // Seconds into the clip.
    float time() const { return position_; }

    // Moves the clip on by `seconds` of real time; a clip that is not looping stops at its end.
    void Advance(float seconds);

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
    bool playing_ = false;
    float position_ = 0;
};

// Lengths of audio clips in seconds, filled by whichever backend decodes them; 0 while unknown.
class AudioClips {
public:
    static float Length(const std::string& clip);
    static void SetLength(const std::string& clip, float seconds);
};

class AudioSystem : public System {
public:
    void Run(Phase phase, World& world) override;
    void Add(AudioSource& s);
    void Remove(AudioSource& s);
    const std::vector<AudioSource*>& Sources() const { return sources_; }

private:
    std::vector<AudioSource*> sources_;
};

}  // namespace engine
