/*
 * Keeps the player's place in the story and rebuilds the event list that belongs to it. Start
 * plays the saved position: Play brings it inside the tables, gathers the events recorded before
 * it, stores it and feeds those events to the event manager as replayed ones. ReachCheckPoint
 * moves the position on, and AddEvent adds to the current episode's record while recording. No
 * member caches the position, so the methods read it from the store under SaveName each time.
 */
#include "story/StoryData.h"

#include <algorithm>
#include <limits>
#include <map>

#include "online/EventCollector.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "story/ContentFile.h"
#include "story/EventManager.h"
#include "story/SavedPosition.h"

namespace {

std::string PositionText(std::int32_t e, std::int32_t c) {
    return "(" + std::to_string(e) + ", " + std::to_string(c) + ")";
}

// The JSON writer throws on a string that is not valid UTF-8, so a trial dump serves as the test
// and its text is dropped.
bool IsUtf8(const std::string& text) {
    try {
        (void)engine::Json(text).dump();
        return true;
    } catch (const engine::Json::exception&) {
        return false;
    }
}

}  // namespace

std::vector<std::string> StoryData::Episode::GetAllEvents() const {
    std::vector<std::string> out;
    if (Data) Data->AppendAllEvents(out);
    return out;
}

void StoryData::Awake() {
    Register(*this);
    // Episodes naming the same asset file share one record, so recording into one of them
    // cannot be overwritten by a stale copy held by another.
    std::map<std::string, std::shared_ptr<CheckPointData>> byPath;
    for (Episode& episode : Episodes) {
        if (episode.Data.path.empty() || !episode.Data) continue;
        // emplace leaves an existing entry alone: the first episode naming a path supplies the
        // record, and later ones drop their own copy for it.
        auto [it, added] = byPath.emplace(episode.Data.path, episode.Data.value);
        if (!added) episode.Data.value = it->second;
    }
}

void StoryData::Start() {
    Play(CurrentEpisode(), CurrentCheckPoint());
}

void StoryData::OnDestroy() {
    Unregister(*this);
}

std::int32_t StoryData::CurrentEpisode() const {
    return story::SavedPosition::Episode(SaveName);
}

void StoryData::SetCurrentEpisode(std::int32_t episode) const {
    story::SavedPosition::SetEpisode(SaveName, episode);
}

std::int32_t StoryData::CurrentCheckPoint() const {
    return story::SavedPosition::CheckPoint(SaveName);
}

void StoryData::SetCurrentCheckPoint(std::int32_t checkpoint) const {
    story::SavedPosition::SetCheckPoint(SaveName, checkpoint);
}

std::optional<StoryData::Position> StoryData::ValidPosition(std::int32_t episode,
                                                            std::int32_t checkpoint) const {
    const auto count = static_cast<std::int32_t>(
        std::min<std::size_t>(Episodes.size(), std::numeric_limits<std::int32_t>::max()));
    if (count == 0) return std::nullopt;
    constexpr std::int32_t kLast = std::numeric_limits<std::int32_t>::max();
    std::int32_t e = std::clamp(episode, 0, count - 1);
    // With episodes of 3 and 2 checkpoints, (5, 0) becomes episode 1 with kLast, which the final
    // clamp turns into (1, 1); (-1, 4) becomes (0, 0).
    std::int32_t c = episode > e ? kLast : episode < e ? 0 : checkpoint;
    const auto size = [&](std::int32_t i) {
        return static_cast<std::int32_t>(
            std::min<std::size_t>(Episodes[static_cast<std::size_t>(i)].CheckPoints.size(), kLast));
    };
    // An episode without checkpoints holds no position: the one before it ends where it would.
    if (size(e) == 0) {
        // Sizes 3, 0, 2 turn (1, 0) into (0, 2). With no filled episode before it the search runs
        // forward instead: sizes 0, 2 turn (0, 5) into (1, 0).
        std::int32_t k = e;
        while (k >= 0 && size(k) == 0) --k;
        if (k >= 0) {
            c = kLast;
        } else {
            k = e;
            while (k < count && size(k) == 0) ++k;
            if (k == count) return std::nullopt;
            c = 0;
        }
        e = k;
    }
    // size(e) is at least 1 here, so the upper bound never falls below the lower one, which
    // std::clamp requires.
    return Position{e, std::clamp(c, 0, size(e) - 1)};
}

void StoryData::Play(std::int32_t episode, std::int32_t checkpoint) {
    const auto valid = ValidPosition(episode, checkpoint);
    if (!valid) {
        engine::Log::Error("StoryData: the story has no checkpoints to play");
        return;
    }
    const auto [e, c] = *valid;
    if (e != episode || c != checkpoint) {
        // The tables shrank under a saved position (an update of the game): go on at the
        // nearest checkpoint the story still has.
        engine::Log::Error("StoryData: position " + PositionText(episode, checkpoint) +
                           " is outside the story; playing " + PositionText(e, c));
    }
    const std::vector<std::string> events = GetEpisodeEvents(e, c);
    // Stored before the manager is looked up, so the position is kept even when there is no
    // manager to replay into.
    story::SavedPosition::SetPosition(SaveName, e, c);
    GameEvents::EventManager* manager = GameEvents::EventManager::Instance();
    if (!manager) return;
    // Without the reset, events of the earlier position would stay listed, and those added again
    // would raise only the update notification.
    manager->ResetEvents();
    for (const std::string& event : events) manager->AddEvent(event, true);
}

void StoryData::ReachCheckPoint(bool loadNextCheckpoint) {
    const auto valid = ValidPosition(CurrentEpisode(), CurrentCheckPoint());
    if (!valid) return;
    auto [e, c] = *valid;
    const auto last = static_cast<std::int32_t>(Episodes.size()) - 1;
    const auto size = [&](std::int32_t i) {
        return static_cast<std::int64_t>(Episodes[static_cast<std::size_t>(i)].CheckPoints.size());
    };
    // Computed whole before writing, so no out-of-range checkpoint is ever stored.
    if (c + std::int64_t{1} < size(e)) {
        ++c;
    } else if (e < last) {
        // With episodes of 3 and 2 checkpoints, (0, 2) becomes (1, 0), while (1, 1) takes neither
        // branch. That unchanged position is still stored, reported and raised below.
        ++e;
        c = 0;
    }
    story::SavedPosition::SetPosition(SaveName, e, c);
    EventCollector::ReachCheckPoint(e, c);
    // Replays before the event is raised, so listeners run after the list has been rebuilt.
    if (loadNextCheckpoint) Play(e, c);
    OnReachCheckPoint.Raise(e, c);
}

void StoryData::AddEvent(const std::string& e) {
    if (!recordingAllowed_) return;
    // Uses the saved position as it stands, without ValidPosition: an episode outside the table
    // records nothing.
    const std::int32_t episode = CurrentEpisode();
    if (episode < 0 || static_cast<std::size_t>(episode) >= Episodes.size()) return;
    const story::DataAsset<CheckPointData>& data = Episodes[static_cast<std::size_t>(episode)].Data;
    if (!data || !data->Recording) return;
    // Tested before the record is touched, so a refused name does not stay in memory either.
    if (!IsUtf8(e)) {
        engine::Log::Error("Recording: event name is not UTF-8 text; not recorded");
        return;
    }
    if (!data->AddEvent(CurrentCheckPoint(), e)) return;
    if (data.path.empty()) {
        engine::Log::Error("Recording: " + data->Name + " is written inline; not saved");
        return;
    }
    std::string error;
    if (!story::ReplaceContentFile(world().contentRoot(), data.path, data->ToFileText(), error)) {
        engine::Log::Error("Recording: " + error);
        return;
    }
    engine::Log::Info("Recording: " + data.path + " += " + e);
}

const StoryData::Episode::CheckPoint* StoryData::GetCurrentCheckpoint() const {
    const auto valid = ValidPosition(CurrentEpisode(), CurrentCheckPoint());
    if (!valid) return nullptr;
    // Points into Episodes, so it must not be kept across a change to that table.
    return &Episodes[static_cast<std::size_t>(valid->first)]
                .CheckPoints[static_cast<std::size_t>(valid->second)];
}

std::vector<std::string> StoryData::GetEpisodeEvents(std::int32_t episodeIndex,
                                                     std::int32_t checkpointIndex) const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < Episodes.size(); ++i) {
        const CheckPointData* data = Episodes[i].Data.get();
        // Compared as signed 64-bit values, so a negative index gives an empty list instead of
        // wrapping to a huge one. An index past the end gives the events of all episodes.
        if (static_cast<std::int64_t>(i) < episodeIndex) {
            if (data) data->AppendAllEvents(out);
        } else {
            if (static_cast<std::int64_t>(i) == episodeIndex && data)
                data->AppendEvents(checkpointIndex, out);
            break;
        }
    }
    return out;
}
