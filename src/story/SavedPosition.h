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
    static void SetEpisode(std::string_view saveName, std::int32_t episode) {
        UserData::SetInt(SavedKeys::StoryEpisodeKey(saveName), episode);
    }
    static std::int32_t CheckPoint(std::string_view saveName) {
        return UserData::GetInt(SavedKeys::StoryCheckPointKey(saveName), 0);
    }
    static void SetCheckPoint(std::string_view saveName, std::int32_t checkpoint) {
        UserData::SetInt(SavedKeys::StoryCheckPointKey(saveName), checkpoint);
    }
};

}  // namespace story
