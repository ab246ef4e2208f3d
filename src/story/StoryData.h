#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Registered.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Reflect.h"
#include "story/CheckPointData.h"
#include "story/DataAsset.h"

// The story's episodes and checkpoints, the player's saved position in them, and the rebuild
// of the story events on entering the street: the events of every earlier checkpoint are
// replayed into the event manager, so the street shows what has already happened.
class StoryData : public engine::Component, public Registered<StoryData> {
public:
    struct Episode {
        struct CheckPoint {
            std::string Name;
            // The task board's text while this checkpoint is current.
            std::string InGameTask;
            // Enter the street at CustomX instead of the default spawn position.
            bool SpawnCustomPos = false;
            float CustomX = 0;
            std::int32_t EnvironmentIndex = 0;

            static void Describe(engine::Fields<CheckPoint>& f);
        };

        std::string Name;
        std::vector<CheckPoint> CheckPoints;
        story::DataAsset<CheckPointData> Data;

        // Every recorded event of the episode, entry by entry, whatever its checkpoint.
        std::vector<std::string> GetAllEvents() const;

        static void Describe(engine::Fields<Episode>& f);
        // An episode without checkpoints could never be played or left.
        static void CheckRecord(const Episode& e, engine::LoadContext& c, const std::string& p) {
            if (e.CheckPoints.empty()) c.Fail(p + "/CheckPoints", "an episode needs a checkpoint");
        }
    };

    using Position = std::pair<std::int32_t, std::int32_t>;

    std::string SaveName;
    std::vector<Episode> Episodes;
    // Raised with the new (episode, checkpoint) after every checkpoint advance.
    engine::Event<std::int32_t, std::int32_t> OnReachCheckPoint;

    // Recording writes changed CheckPointData assets back to their files. Off unless the game
    // runs with --record: in play, the story data never changes.
    static void SetRecordingAllowed(bool allowed) { recordingAllowed_ = allowed; }
    static bool RecordingAllowed() { return recordingAllowed_; }
    static void Reset() { recordingAllowed_ = false; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The saved position, read and written in the protected store on every access.
    std::int32_t CurrentEpisode() const;
    void SetCurrentEpisode(std::int32_t episode) const;
    std::int32_t CurrentCheckPoint() const;
    void SetCurrentCheckPoint(std::int32_t checkpoint) const;

    // Makes (episode, checkpoint) the position and replays the events recorded before it. A
    // position outside the tables is brought to the nearest checkpoint inside them.
    void Play(std::int32_t episode, std::int32_t checkpoint);
    // Advances to the next checkpoint, into the next episode after an episode's last one; the
    // final checkpoint of the last episode stays. Every caller in the game passes false.
    void ReachCheckPoint(bool loadNextCheckpoint);
    // Records a new event under the current checkpoint of the current episode's asset (only
    // while recording).
    void AddEvent(const std::string& e);
    // The checkpoint at the saved position (brought inside the tables); nullptr only when the
    // tables hold no checkpoint at all.
    const Episode::CheckPoint* GetCurrentCheckpoint() const;
    // The events that happened before (episode, checkpoint): all of every earlier episode,
    // then those of the episode's earlier checkpoints.
    std::vector<std::string> GetEpisodeEvents(std::int32_t episodeIndex,
                                              std::int32_t checkpointIndex) const;

    // The position itself when the tables hold it; otherwise the episode is brought into the
    // table (past its end: the last episode's last checkpoint) and the checkpoint into that
    // episode. nullopt when the tables hold no checkpoint.
    std::optional<Position> ValidPosition(std::int32_t episode, std::int32_t checkpoint) const;

    static void Describe(engine::Fields<StoryData>& f);

private:
    static inline bool recordingAllowed_ = false;
};

template <>
struct engine::FieldCodec<StoryData::Episode> : story::RequiredRecordCodec<StoryData::Episode> {};
template <>
struct engine::FieldCodec<StoryData::Episode::CheckPoint>
    : story::RequiredRecordCodec<StoryData::Episode::CheckPoint> {};
template <>
struct engine::FieldCodec<std::vector<StoryData::Episode>> : story::TableCodec<StoryData::Episode> {
};

// Described after the codecs above, which their fields use.
inline void StoryData::Episode::CheckPoint::Describe(
    engine::Fields<StoryData::Episode::CheckPoint>& f) {
    f.Field("Name", &CheckPoint::Name)
        .Field("InGameTask", &CheckPoint::InGameTask)
        .Field("SpawnCustomPos", &CheckPoint::SpawnCustomPos)
        .Field("CustomX", &CheckPoint::CustomX)
        .Field("EnvironmentIndex", &CheckPoint::EnvironmentIndex);
}

inline void StoryData::Episode::Describe(engine::Fields<StoryData::Episode>& f) {
    f.Field("Name", &Episode::Name)
        .Field("CheckPoints", &Episode::CheckPoints)
        .Field("Data", &Episode::Data);
}

inline void StoryData::Describe(engine::Fields<StoryData>& f) {
    f.Field("SaveName", &StoryData::SaveName)
        .Field("Episodes", &StoryData::Episodes)
        .Action("ReachCheckPoint", &StoryData::ReachCheckPoint)
        // Starts (and replays the history) before the triggers evaluate at their start.
        .Order(-100);
}
