/*
 * Hands the clip to the registered function, which then has the duty of calling `end`.
 */
#include "addons/VideoHook.h"

#include "platform/engine/Log.h"

void VideoHook::PlayVideo(const std::string& clip, bool skipable, std::function<void()> end) {
    if (!play_) {
        engine::Log::Info("VideoHook: no video player; skipping " + clip);
        if (end) end();
        return;
    }
    play_(clip, skipable, std::move(end));
}
