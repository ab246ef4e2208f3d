#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Registered.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "story/DataAsset.h"

// The episodes as the menu shows them: display names, where each one begins and ends in the
// story, whether the player has finished it, and what the episode page's main button offers.
// Reads and writes the same saved position as the story (SaveName must equal the story's).
class Episodes : public engine::Component, public Registered<Episodes> {
public:
    struct Episode {
        // Key part of the done flag.
        std::string Name;
        // Display name, Persian in reading order (shaped where it is shown).
        std::string FarsiName;
        // The story position at which this episode counts as newly reached.
        std::int32_t UnlockEpisodeIndex = 0;
        std::int32_t UnlockCheckpointIndex = 0;
        // The story position that ends it (only the last episode's is consulted).
        std::int32_t EndEpisodeIndex = 0;
        std::int32_t EndCheckpointIndex = 0;

        // Saved per profile; only ever set from false to true by the game.
        bool IsDone() const;
        void SetIsDone(bool done) const;

        static void Describe(engine::Fields<Episode>& f);
    };

    struct EpisodeState {
        std::int32_t episodeIndex = 0;
        bool IsNew = false;
        std::string FarsiName;
        bool IsLastEpisode = false;
    };

    std::string SaveName;
    std::vector<Episode> GameEpisodes;

    void Awake() override;
    // Marks the first episode done for a player whose position has reached the second.
    void Start() override;
    void OnDestroy() override;

    std::int32_t CurrentEpisode() const;
    void SetCurrentEpisode(std::int32_t episode) const;
    std::int32_t CurrentCheckPoint() const;
    void SetCurrentCheckPoint(std::int32_t checkpoint) const;

    // A new episode when the saved position is some episode's unlock position (checked first),
    // else the saved episode, marked last at the last episode's end position.
    EpisodeState GetCurrentEpisode() const;
    // The story goes to (index, 0) and is entered.
    void StartNewEpisode(std::int32_t index);
    // The story is entered at the saved position.
    void OnContuneGameClick();

    static void Describe(engine::Fields<Episodes>& f);
};

template <>
struct engine::FieldCodec<Episodes::Episode> : story::RequiredRecordCodec<Episodes::Episode> {};
template <>
struct engine::FieldCodec<std::vector<Episodes::Episode>> : story::TableCodec<Episodes::Episode> {};

// Described after the codecs above, which their fields use.
inline void Episodes::Episode::Describe(engine::Fields<Episodes::Episode>& f) {
    f.Field("Name", &Episode::Name)
        .Field("FarsiName", &Episode::FarsiName)
        .Field("UnlockEpisodeIndex", &Episode::UnlockEpisodeIndex)
        .Field("UnlockCheckpointIndex", &Episode::UnlockCheckpointIndex)
        .Field("EndEpisodeIndex", &Episode::EndEpisodeIndex)
        .Field("EndCheckpointIndex", &Episode::EndCheckpointIndex);
}

inline void Episodes::Describe(engine::Fields<Episodes>& f) {
    f.Field("SaveName", &Episodes::SaveName)
        .Field("GameEpisodes", &Episodes::GameEpisodes)
        .Action("StartNewEpisode", &Episodes::StartNewEpisode)
        .Action("OnContuneGameClick", &Episodes::OnContuneGameClick);
}
