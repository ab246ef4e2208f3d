#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Registered.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/video/VideoPlayer.h"

// Full-screen cutscene clips over whatever scene is open: PlayVideo shows the video page,
// plays the clip with its sound and calls `end` once, after the clip's length in real seconds
// from the call (however long the clip took to open) or when the player skips it. A tap on
// a skippable clip shows the skip button, which ends it. A clip that cannot be played is told
// in one log line and ends at once, so the story goes on without it.
class VideoPlayerSystem : public engine::Component, public Registered<VideoPlayerSystem> {
public:
    engine::Ref<engine::VideoPlayer> MyPlayer;
    // The page the picture is drawn on: it covers the screen while a clip plays.
    engine::Ref<engine::GameObject> VideoCamera;
    engine::Ref<engine::AudioSource> MyAudioSource;
    engine::Ref<engine::GameObject> RenderImage;
    engine::Ref<engine::GameObject> SkipObject;

    // Through the instance; without one (a scene opened on its own), the clip is skipped with
    // a log line and `end` runs at once.
    static void Play(const std::string& clip, bool skipable, std::function<void()> end);

    void Awake() override;
    void OnDestroy() override;

    // A clip started while another plays replaces it: only the new clip's `end` is called.
    void PlayVideo(const std::string& clip, bool skipable, std::function<void()> end);
    void End();
    void OnClickSkipScreen();
    void OnClickSkipButton() { End(); }

    bool IsActive() const { return IsActive_; }
    bool Skipable() const { return _skipable; }

    static void Describe(engine::Fields<VideoPlayerSystem>& f) {
        f.Field("MyPlayer", &VideoPlayerSystem::MyPlayer)
            .Field("VideoCamera", &VideoPlayerSystem::VideoCamera)
            .Field("MyAudioSource", &VideoPlayerSystem::MyAudioSource)
            .Field("RenderImage", &VideoPlayerSystem::RenderImage)
            .Field("SkipObject", &VideoPlayerSystem::SkipObject)
            .Action("OnClickSkipScreen", &VideoPlayerSystem::OnClickSkipScreen)
            .Action("OnClickSkipButton", &VideoPlayerSystem::OnClickSkipButton);
    }

private:
    void Show(engine::GameObject* o, bool on) {
        if (o) o->SetActive(on);
    }

    std::function<void()> onEnd_;
    std::string clip_;
    bool _skipable = false;
    bool IsActive_ = false;
    std::uint64_t play_ = 0;  // counts PlayVideo calls, so a replaced clip's events are ignored
};
