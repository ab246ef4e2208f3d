#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Registered.h"
#include "core/SceneEnum.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

// The game-wide manager on the core object: the routes between the story, the episode
// selection and the market mini-games, the audio mute settings and the car-noise switch, the
// bookkeeping that tells the first episode a market game was played, and the rewarded-advert
// values.
class MainManager : public engine::Component, public Registered<MainManager> {
public:
    // The mini-game scenes a market game is picked from.
    std::vector<SceneEnum> _scenes;
    // Entry of the story's scene table that PlayStory enters.
    std::int32_t CurrentStoryEpisode = 0;

    // Run-time, never saved.
    bool GoToEpisodes = false;  // the menu opens on the episode selection, then clears it
    bool MarketGamePlayed = false;

    // Rewarded adverts: game time of the last reward (run-time), the spacing and the coins.
    float AdReward_LastTime = 0;
    float AdReward_Delay = 0;
    std::int32_t AdReward_Reward = 100;

    void Awake() override;
    void OnDestroy() override;

    void PlayStory();
    void GoToMenu_SelectEpisode();
    void SetStoryEpisode(std::int32_t c);
    void PlayMarketGame();
    // A market game in the named workplace (the story's own work); counted like any other.
    void PlayMarketGameIn(SceneEnum scene);
    void SetEventForEndMarketGame();
    void OnPlayedMarketGame();

    // Mixer "Music" and "Dialogue" from the saved mute settings: -80 dB muted, 0 dB otherwise.
    void RefreshAudioMixer();
    void MuteCars();
    void UnMuteCars();

    void AddCoin(std::int32_t _coin);
    // `onResult` runs once; false when there is no coin keeper to pay with.
    void UseCoin(std::int32_t _coin, std::function<void(bool)> onResult);

    // The game's page in the build's market; "" when there is none.
    std::string GetStoreURL() const;
    void OpenRateWindow();

    // The saved settings (plain store, 1 or 0). Writing does not touch the mixer.
    static bool AudioVolume_Musics_Mute();
    static void SetAudioVolume_Musics_Mute(bool mute);
    static bool AudioVolume_Dialogues_Mute();
    static void SetAudioVolume_Dialogues_Mute(bool mute);
    static std::int32_t MarketPlayingCount();

    static void Describe(engine::Fields<MainManager>& f) {
        f.Field("_scenes", &MainManager::_scenes)
            .Field("CurrentStoryEpisode", &MainManager::CurrentStoryEpisode)
            .Action("PlayStory", &MainManager::PlayStory)
            .Action("GoToMenu_SelectEpisode", &MainManager::GoToMenu_SelectEpisode)
            .Action("SetStoryEpisode", &MainManager::SetStoryEpisode)
            .Action("PlayMarketGame", &MainManager::PlayMarketGame)
            .Action("RefreshAudioMixer", &MainManager::RefreshAudioMixer)
            .Action("MuteCars", &MainManager::MuteCars)
            .Action("UnMuteCars", &MainManager::UnMuteCars)
            .Action("OpenRateWindow", &MainManager::OpenRateWindow);
    }

private:
    bool checkStartMarketGame = false;
};
