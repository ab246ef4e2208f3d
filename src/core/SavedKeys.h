#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Every key the game stores, in one place, so two owners cannot drift apart on a spelling
// (the odd spellings are part of the stored keys and must stay). Per-profile keys go through
// UserData, which adds the "<profile>-" prefix; direct and plain keys are used as they are.
// Each entry notes its type, its default and its owner.
namespace SavedKeys {

// Protected, direct.

// string, "": UserData's profile name.
inline constexpr std::string_view UserName = "UD-UserName";
// int, -1 (not chosen yet): language selection.
inline constexpr std::string_view Languege = "Languege";
inline constexpr int32_t LanguegeDefault = -1;
// Retired (string): the install key of a coin check value that earlier versions kept. The
// sealed store already binds each value to its key and install; CoinSystem deletes the row.
inline constexpr std::string_view CoinCheckKey = "CoinCheckKey";

// Protected, per profile (through UserData).

// int, 1000 and 0: CoinSystem.
inline constexpr std::string_view Coin = "Coin";
inline constexpr int32_t CoinDefault = 1000;
inline constexpr std::string_view Gem = "Gem";
// Retired (string): the coin check value of earlier versions; CoinSystem deletes it.
inline constexpr std::string_view CoinCheck = "CoinCheck";
// bool, false: free-coins tab of the currency shop.
inline constexpr std::string_view TelegramEarned = "TelegramEarned";
inline constexpr std::string_view InstagramEarned = "InstagramEarned";
inline constexpr std::string_view ShareEarned = "ShareEarned";
// int, 0: advertisement timing.
inline constexpr std::string_view Ad_AdLastDay = "Ad_AdLastDay";
inline constexpr std::string_view Ad_AdCount = "Ad_AdCount";
// string, "": forced update.
inline constexpr std::string_view GameLastForceVersion = "GameLastForceVersion";
// int, 0: offline worker.
inline constexpr std::string_view OWLs = "OWLs";
inline constexpr std::string_view OWLs_WorkerIndex = "OWLs_WorkerIndex";

// int, 0: booster table.
inline std::string BoosterCountKey(std::string_view boosterName) {
    return "Booster-" + std::string(boosterName) + "-Count";
}
// bool, false: multiple-choice questions.
inline std::string QuestionUsedKey(std::string_view questionId) {
    return std::string(questionId) + "-Used";
}
// int, 0: StoryData and Episodes.
inline std::string StoryEpisodeKey(std::string_view saveName) {
    return std::string(saveName) + "_Story_CurrentEpisode";
}
inline std::string StoryCheckPointKey(std::string_view saveName) {
    return std::string(saveName) + "_Story_CurrentCheckPoint";
}
// bool, false: Episodes.
inline std::string EpisodeDoneKey(std::string_view episodeName) {
    return "Episodes-" + std::string(episodeName) + "IsDone";
}

// Plain.

// int 0/1, 0: MainManager's mute switches; int, 0: its market visit count.
inline constexpr std::string_view AudioVolume_Musics_Mute = "AudioVolume_Musics_Mute";
inline constexpr std::string_view AudioVolume_Dialogues_Mute = "AudioVolume_Dialogues_Mute";
inline constexpr std::string_view MarketPlayingCount = "MarketPlayingCount";
// int, 1 (normal) and 0: ReadingSettings, the typing speed (0 slow to 3 instant) and the large
// text switch of conversations and tutorials.
inline constexpr std::string_view TextSpeed = "TextSpeed";
inline constexpr std::string_view LargeText = "LargeText";
// int, 0: advertisement manager; a BitwiseFlag of switched-off networks, and 1 while an
// advertisement is on screen.
inline constexpr std::string_view adsdisbled = "adsdisbled";
inline constexpr std::string_view IAOR = "IAOR";
// string, "": server connection.
inline constexpr std::string_view playfabTitleID = "playfabTitleID";
// int, 0, stored negated: seasonal gift.
inline constexpr std::string_view ngcf = "ngcf";
inline constexpr std::string_view lgcf = "lgcf";

// int, 0: promotion banners; the claimed flag is 1 once claimed.
inline std::string BannerShowCountKey(std::string_view bannerTitle) {
    return std::string(bannerTitle) + "showCount";
}
inline std::string RewardClaimedKey(std::string_view rewardId) {
    return std::string(rewardId) + "cla";
}
// int, 0, 1 once shown: mini-game tutorial; the key is the mini-game scene's name.
inline std::string TutorialShownKey(std::string_view sceneName) {
    return std::string(sceneName);
}

}  // namespace SavedKeys
