#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/video/TheoraClip.h"

namespace engine {

// Plays an Ogg Theora clip (an asset path under content/) into a picture made at run time,
// named `picture`, which an Image shows by naming it as its sprite; the clip's sound plays
// through `audioOutput` (its mixer group is the source's). Prepare() reads and opens the clip;
// `prepareCompleted` follows on the next frame, or `errorReceived` with what was wrong. Time
// runs in real seconds, so a clip plays on while the game's time stands still.
class VideoPlayer : public Component {
public:
    std::string clip;
    std::string picture = "memory:video";
    Ref<AudioSource> audioOutput;

    VideoPlayer() = default;
    VideoPlayer(const VideoPlayer& other);
    ~VideoPlayer() override;

    Event<> prepareCompleted;
    Event<const std::string&> errorReceived;

    // Drops a clip that was open and opens `clip`; the first picture is ready when
    // `prepareCompleted` is raised.
    void Prepare();
    // Plays the prepared clip from where it stands (a clip not yet prepared starts when it is).
    void Play();
    // Stops the picture and the sound and lets the clip go.
    void Stop();

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    // Seconds into the clip, and its whole length (0 until prepared).
    double time() const { return time_; }
    double length() const { return clip_ ? clip_->length() : 0; }
    // The shown picture's index, -1 before the first.
    int frame() const { return clip_ ? clip_->frameIndex() : -1; }

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(Fields<VideoPlayer>& f) {
        f.Field("clip", &VideoPlayer::clip)
            .Field("picture", &VideoPlayer::picture)
            .Field("audioOutput", &VideoPlayer::audioOutput);
    }

private:
    std::string SoundName() const;
    void StartSound();

    std::unique_ptr<TheoraClip> clip_;
    std::string opened_;  // the clip that clip_ holds
    enum class Pending { None, Prepared, Failed } pending_ = Pending::None;
    std::string error_;
    bool prepared_ = false;
    bool playing_ = false;
    bool wantPlay_ = false;
    double time_ = 0;
};

}  // namespace engine
