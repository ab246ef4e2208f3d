/*
 * Plays one clip at a time and reports its end through a callback. PlayVideo prepares the player
 * and waits for one of three endings: the length timer, an error or a skip. All of them go through
 * End, where IsActive_ lets only the first one count. play_ numbers the clips so that handlers
 * left from a replaced clip do nothing.
 */
#include "addons/VideoPlayerSystem.h"

#include "platform/engine/Log.h"
#include "platform/ui/Image.h"

void VideoPlayerSystem::Play(const std::string& clip, bool skipable, std::function<void()> end) {
    if (VideoPlayerSystem* self = Instance()) {
        self->PlayVideo(clip, skipable, std::move(end));
        return;
    }
    engine::Log::Info("VideoPlayerSystem: no video page; skipping " + clip);
    if (end) end();
}

void VideoPlayerSystem::Awake() {
    Register(*this);
    if (engine::VideoPlayer* player = MyPlayer.Get()) player->SetEnabled(false);
    Show(VideoCamera.Get(), false);
    Show(SkipObject.Get(), false);
}

void VideoPlayerSystem::OnDestroy() {
    Unregister(*this);
}

void VideoPlayerSystem::PlayVideo(const std::string& clip, bool skipable,
                                  std::function<void()> end) {
    _skipable = skipable;
    // Must be set before the missing-player branch, because End returns without calling the
    // callback when nothing is active.
    IsActive_ = true;
    Show(RenderImage.Get(), false);
    Show(SkipObject.Get(), false);
    onEnd_ = std::move(end);
    clip_ = clip;
    // Handlers keep their own number: those of clip 1 hold 1 and fall silent once clip 2 makes
    // play_ 2.
    const std::uint64_t play = ++play_;
    CancelInvoke();

    engine::VideoPlayer* player = MyPlayer.Get();
    if (!player) {
        engine::Log::Error("VideoPlayerSystem: no video player; skipping " + clip);
        End();
        return;
    }
    player->clip = clip;
    player->audioOutput = MyAudioSource;
    if (engine::GameObject* picture = RenderImage.Get()) {
        if (auto* image = picture->GetComponent<engine::Image>()) image->sprite = player->picture;
    }
    player->SetEnabled(true);
    Show(VideoCamera.Get(), true);

    engine::Ref<VideoPlayerSystem> self(this);
    // The player outlives a clip, so old handlers are removed or they would pile up.
    player->prepareCompleted.Clear();
    player->errorReceived.Clear();
    player->prepareCompleted.Add(*this, [self, play] {
        // A skip during preparation leaves play_ unchanged; the IsActive_ test is what keeps the
        // ended clip from starting.
        if (!self || self->play_ != play || !self->IsActive_) return;
        engine::VideoPlayer* p = self->MyPlayer.Get();
        engine::Log::Info("MyPlayer_prepareCompleted " + (p ? p->clip : std::string()));
        if (p) p->Play();
        self->Show(self->RenderImage.Get(), true);
    });
    player->errorReceived.Add(*this, [self, play](const std::string& why) {
        if (!self || self->play_ != play) return;
        engine::Log::Error("VideoPlayerSystem: cannot play " + self->clip_ + ": " + why);
        self->End();
    });
    player->Prepare();
    // A clip that cannot be opened has no length; its error ends it on the next frame.
    if (const double length = player->length(); length > 0) {
        InvokeRealtime(static_cast<float>(length), [self, play] {
            if (self && self->play_ == play) self->End();
        });
    }
}

void VideoPlayerSystem::OnClickSkipScreen() {
    if (!IsActive_ || !_skipable) return;
    engine::Log::Info("OnClickSkipScreen");
    Show(SkipObject.Get(), true);
}

void VideoPlayerSystem::End() {
    if (!IsActive_) return;
    IsActive_ = false;
    CancelInvoke();
    if (engine::VideoPlayer* player = MyPlayer.Get()) {
        player->Stop();
        player->SetEnabled(false);
    }
    Show(VideoCamera.Get(), false);
    Show(SkipObject.Get(), false);
    Show(RenderImage.Get(), false);
    // The callback may start the next clip.
    std::function<void()> end = std::move(onEnd_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly, and before
    // the call, which may set a new one.
    onEnd_ = nullptr;
    if (end) end();
}
