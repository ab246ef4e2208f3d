#pragma once

#include <cstdint>
#include <string_view>

#include "core/SavedKeys.h"
#include "core/UserData.h"

namespace story {

// The saved story position (episode, checkpoint) of one save name, in the protected store per
// profile: read and written on every access, never cached.
struct SavedPosition {
    static std::int32_t Episode(std::string_view saveName) {
        return UserData::GetInt(SavedKeys::StoryEpisodeKey(saveName), 0);
    }
    static bool SetEpisode(std::string_view saveName, std::int32_t episode) {
        return UserData::SetInt(SavedKeys::StoryEpisodeKey(saveName), episode);
    }
    static std::int32_t CheckPoint(std::string_view saveName) {
        return UserData::GetInt(SavedKeys::StoryCheckPointKey(saveName), 0);
    }
    static bool SetCheckPoint(std::string_view saveName, std::int32_t checkpoint) {
        return UserData::SetInt(SavedKeys::StoryCheckPointKey(saveName), checkpoint);
    }
    // Both halves as one transaction, so a kill never leaves the episode of one position with
    // the checkpoint of another.
    static bool SetPosition(std::string_view saveName, std::int32_t episode,
                            std::int32_t checkpoint) {
        return UserData::Batch()
            .SetInt(SavedKeys::StoryEpisodeKey(saveName), episode)
            .SetInt(SavedKeys::StoryCheckPointKey(saveName), checkpoint)
            .Commit();
    }
};

}  // namespace story
