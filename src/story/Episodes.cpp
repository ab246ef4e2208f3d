/*
 * Answers the menu's questions about story progress by comparing the saved position with the
 * episode table. The position, an episode and a checkpoint, is not cached here: each query goes
 * through SavedPosition under SaveName, so changes made elsewhere under that name are seen.
 * Starting an episode writes the position and then enters the story; continuing only enters it.
 */
#include "story/Episodes.h"

#include "core/MainManager.h"
#include "core/SavedKeys.h"
#include "core/UserData.h"
#include "platform/engine/Log.h"
#include "story/SavedPosition.h"

// A flag that was not saved yet reads as false. The key comes from Name, so renaming an episode
// loses its saved flag.
bool Episodes::Episode::IsDone() const {
    return UserData::GetBool(SavedKeys::EpisodeDoneKey(Name), false);
}

void Episodes::Episode::SetIsDone(bool done) const {
    UserData::SetBool(SavedKeys::EpisodeDoneKey(Name), done);
}

void Episodes::Awake() {
    Register(*this);
}

void Episodes::OnDestroy() {
    Unregister(*this);
}

void Episodes::Start() {
    // GameEpisodes[1] is read below, so a shorter table must stop here.
    if (GameEpisodes.size() < 2) {
        engine::Log::Error("Episodes: needs at least two episodes, has " +
                           std::to_string(GameEpisodes.size()));
        return;
    }
    const std::int32_t e = CurrentEpisode();
    const std::int32_t c = CurrentCheckPoint();
    const Episode& second = GameEpisodes[1];
    if ((e == second.UnlockEpisodeIndex && c == second.UnlockCheckpointIndex) ||
        e > second.UnlockEpisodeIndex)
        GameEpisodes[0].SetIsDone(true);
}

std::int32_t Episodes::CurrentEpisode() const {
    return story::SavedPosition::Episode(SaveName);
}

void Episodes::SetCurrentEpisode(std::int32_t episode) const {
    story::SavedPosition::SetEpisode(SaveName, episode);
}

std::int32_t Episodes::CurrentCheckPoint() const {
    return story::SavedPosition::CheckPoint(SaveName);
}

void Episodes::SetCurrentCheckPoint(std::int32_t checkpoint) const {
    story::SavedPosition::SetCheckPoint(SaveName, checkpoint);
}

Episodes::EpisodeState Episodes::GetCurrentEpisode() const {
    const std::int32_t e = CurrentEpisode();
    const std::int32_t c = CurrentCheckPoint();
    // The first match wins. If entry 2 unlocks at (1, 4), a saved (1, 4) returns index 2 as new,
    // although the saved episode is 1.
    for (std::size_t i = 0; i < GameEpisodes.size(); ++i) {
        const Episode& ep = GameEpisodes[i];
        if (ep.UnlockEpisodeIndex == e && ep.UnlockCheckpointIndex == c)
            return {static_cast<std::int32_t>(i), true, ep.FarsiName, false};
    }
    EpisodeState state;
    state.episodeIndex = e;
    state.IsNew = false;
    if (!GameEpisodes.empty()) {
        const Episode& last = GameEpisodes.back();
        state.IsLastEpisode = e == last.EndEpisodeIndex && c == last.EndCheckpointIndex;
    }
    if (e >= 0 && static_cast<std::size_t>(e) < GameEpisodes.size()) {
        state.FarsiName = GameEpisodes[static_cast<std::size_t>(e)].FarsiName;
    } else {
        // A saved episode the menu's table does not list (the table is shorter than the
        // story's): no name rather than a read past the table.
        engine::Log::Error("Episodes: no episode " + std::to_string(e) + " in the table");
    }
    return state;
}

void Episodes::StartNewEpisode(std::int32_t index) {
    // Saved before PlayStory, because the story is entered at the saved position.
    story::SavedPosition::SetPosition(SaveName, index, 0);
    if (MainManager* main = MainManager::Instance()) main->PlayStory();
}

void Episodes::OnContuneGameClick() {
    if (MainManager* main = MainManager::Instance()) main->PlayStory();
}
