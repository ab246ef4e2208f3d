#pragma once

#include <functional>
#include <string>

// The way to the video player for visits that show a clip: the player registers how it plays
// one; with none registered the clip is skipped with a log line and `end` runs at once.
class VideoHook {
public:
    using PlayFn = std::function<void(const std::string& clip, bool skipable, std::function<void()>)>;
    static void Register(PlayFn play) { play_ = std::move(play); }
    static void Reset() { play_ = nullptr; }
    static void PlayVideo(const std::string& clip, bool skipable, std::function<void()> end);

private:
    static inline PlayFn play_;
};
