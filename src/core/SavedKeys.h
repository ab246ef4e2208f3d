#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Every key the game stores, in one place, so two owners cannot drift apart on a spelling
// (the odd spellings are part of the stored keys and must stay). Per-profile keys go through
// UserData, which adds the "<profile>-" prefix; direct and plain keys are used as they are.
namespace SavedKeys {

// Protected, direct.
inline constexpr std::string_view UserName = "UD-UserName";  // string "", UserData
inline constexpr std::string_view Languege = "Languege";     // int -1, language selection
inline constexpr int32_t LanguegeDefault = -1;

// Protected, per profile.
inline constexpr std::string_view Coin = "Coin";  // int 1000, CoinSystem
inline constexpr int32_t CoinDefault = 1000;
inline constexpr std::string_view Gem = "Gem";                          // int 0, CoinSystem
inline constexpr std::string_view TelegramEarned = "TelegramEarned";    // bool, free-coins tab
inline constexpr std::string_view InstagramEarned = "InstagramEarned";  // bool, free-coins tab
inline constexpr std::string_view ShareEarned = "ShareEarned";          // bool, free-coins tab
inline constexpr std::string_view Ad_AdLastDay = "Ad_AdLastDay";        // int 0, ad timing
inline constexpr std::string_view Ad_AdCount = "Ad_AdCount";            // int 0, ad timing
inline constexpr std::string_view GameLastForceVersion =
    "GameLastForceVersion";                                          // string "", forced update
inline constexpr std::string_view OWLs = "OWLs";                          // int 0, offline worker
inline constexpr std::string_view OWLs_WorkerIndex = "OWLs_WorkerIndex";  // int 0, offline worker

// int 0, booster table.
inline std::string BoosterCountKey(std::string_view boosterName) {
    return "Booster-" + std::string(boosterName) + "-Count";
}
// bool, multiple-choice questions.
inline std::string QuestionUsedKey(std::string_view questionId) {
    return std::string(questionId) + "-Used";
}
// int 0, StoryData and Episodes.
inline std::string StoryEpisodeKey(std::string_view saveName) {
    return std::string(saveName) + "_Story_CurrentEpisode";
}
// int 0, StoryData and Episodes.
inline std::string StoryCheckPointKey(std::string_view saveName) {
    return std::string(saveName) + "_Story_CurrentCheckPoint";
}
// bool, Episodes.
inline std::string EpisodeDoneKey(std::string_view episodeName) {
    return "Episodes-" + std::string(episodeName) + "IsDone";
}

// Plain.
inline constexpr std::string_view AudioVolume_Musics_Mute =
    "AudioVolume_Musics_Mute";  // int 0/1, MainManager
inline constexpr std::string_view AudioVolume_Dialogues_Mute =
    "AudioVolume_Dialogues_Mute";                                           // int 0/1, MainManager
inline constexpr std::string_view MarketPlayingCount = "MarketPlayingCount";  // int 0, MainManager
inline constexpr std::string_view adsdisbled = "adsdisbled";  // int 0, a BitwiseFlag; ad manager
inline constexpr std::string_view IAOR = "IAOR";  // int 0, 1 while an ad is on screen; ad manager
inline constexpr std::string_view playfabTitleID = "playfabTitleID";  // string "", server
inline constexpr std::string_view ngcf = "ngcf";  // int 0, stored negated; seasonal gift
inline constexpr std::string_view lgcf = "lgcf";  // int 0, stored negated; seasonal gift

// int 0, promotion banners.
inline std::string BannerShowCountKey(std::string_view bannerTitle) {
    return std::string(bannerTitle) + "showCount";
}
// int 0, 1 once claimed; promotion banners.
inline std::string RewardClaimedKey(std::string_view rewardId) {
    return std::string(rewardId) + "cla";
}
// int 0, 1 once that mini-game scene's tutorial has been shown; mini-game tutorial.
inline std::string TutorialShownKey(std::string_view sceneName) { return std::string(sceneName); }

}  // namespace SavedKeys
