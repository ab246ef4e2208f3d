/*
 * Plays one TheoraClip from the frame updates and hands its pictures and sound to MemoryMedia
 * under names that other components use. Prepare opens the clip at once but only notes the
 * outcome; the next Update raises the event and starts playback if Play was called meanwhile.
 * Later Updates add real time and publish a picture when it changed.
 */
#include "platform/video/VideoPlayer.h"

#include "platform/engine/Assets.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/video/MemoryMedia.h"

namespace engine {

// A copy is a player of the same clip that has prepared nothing yet.
VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Component(other), clip(other.clip), picture(other.picture), audioOutput(other.audioOutput) {}

VideoPlayer::~VideoPlayer() = default;

// Built from opened_ and not from `clip`, so assigning another clip does not lose track of the
// sound in use.
std::string VideoPlayer::SoundName() const {
    return std::string(MemoryMedia::kPrefix) + "sound/" + opened_;
}

void VideoPlayer::Prepare() {
    // Must come before opened_ changes, as Stop finds the old sound by its name. It also clears
    // wantPlay_, so Play counts only when called after Prepare.
    Stop();
    opened_ = clip;
    const std::filesystem::path file = ResolveAsset(world().contentRoot(), clip);
    std::string error;
    if (file.empty())
        error = "the path leaves the content folder";
    else
        clip_ = TheoraClip::OpenFile(file, error);
    if (!clip_) {
        error_ = error;
        pending_ = Pending::Failed;
        return;
    }
    clip_->Advance(0);
    MemoryMedia::SetPicture(picture, clip_->width(), clip_->height(), clip_->rgba());
    if (!clip_->samples().empty())
        MemoryMedia::SetSound(SoundName(), clip_->SoundAsWav(),
                              static_cast<float>(clip_->length()));
    pending_ = Pending::Prepared;
}

void VideoPlayer::Play() {
    wantPlay_ = true;
    if (prepared_ && !playing_) {
        playing_ = true;
        StartSound();
    }
}

void VideoPlayer::StartSound() {
    AudioSource* out = audioOutput.Get();
    if (!out || !clip_ || clip_->samples().empty()) return;
    out->Stop();
    out->clip = SoundName();
    out->loop = false;
    out->Play();
}

void VideoPlayer::Stop() {
    if (playing_) {
        // The source may have been given another clip since; then it is left alone.
        if (AudioSource* out = audioOutput.Get(); out && out->clip == SoundName()) out->Stop();
    }
    clip_.reset();
    pending_ = Pending::None;
    prepared_ = playing_ = wantPlay_ = false;
    time_ = 0;
}

void VideoPlayer::Update() {
    if (pending_ == Pending::Failed) {
        // Cleared before the event, so a handler may call Prepare again without its new outcome
        // being lost.
        pending_ = Pending::None;
        const std::string error = error_;
        errorReceived.Raise(error);
        return;
    }
    if (pending_ == Pending::Prepared) {
        pending_ = Pending::None;
        prepared_ = true;
        prepareCompleted.Raise();
        // Checked again because a handler may have called Play or Stop.
        if (wantPlay_ && prepared_ && !playing_) {
            playing_ = true;
            StartSound();
        }
        return;
    }
    if (!playing_ || !clip_) return;
    time_ += Time::unscaledDeltaTime();
    if (clip_->Advance(time_))
        MemoryMedia::SetPicture(picture, clip_->width(), clip_->height(), clip_->rgba());
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::OnDestroy() {
    Stop();
}

}  // namespace engine
