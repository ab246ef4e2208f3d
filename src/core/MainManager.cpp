/*
 * Carries out the game-wide requests of the scenes: changing scene, muting sound, passing coin
 * requests on and opening the market's rating page. Most methods are thin steps between saved
 * preferences, the build's settings and other registered objects, each looked up at the moment of
 * the call. Since such an object may not be there, the methods that need one check for it first.
 * Mute choices and the market game count live in the preferences rather than in this object, so
 * they outlast it.
 */
#include "core/MainManager.h"

#include <limits>

#include "core/CoinKeeper.h"
#include "core/GameSettings.h"
#include "core/NecessaryInfo.h"
#include "core/SavedKeys.h"
#include "core/Scenes.h"
#include "core/StorySceneTable.h"
#include "platform/audio/AudioMixer.h"
#include "platform/device/JavaBridge.h"
#include "platform/device/OpenURL.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/store/Preferences.h"

namespace {

// A key never saved reads as 0, so a flag is off until it is set; only exactly 1 counts as on.
bool GetFlag(std::string_view key) {
    return store::Preferences::Plain().GetInt(key, 0) == 1;
}
void SetFlag(std::string_view key, bool on) {
    store::Preferences::Plain().SetInt(key, on ? 1 : 0);
}

// The mixer takes decibels, where 0 means unchanged level rather than silence.
float MuteDb(bool muted) {
    return muted ? engine::AudioMixer::kSilentDb : 0.0f;
}

}  // namespace

void MainManager::Awake() {
    Register(*this);
    const GameSettings& s = GameSettings::Current();
    // Copied once, so the settings must be loaded before this object awakes; a later load does not
    // reach these two fields.
    AdReward_Delay = s.AdReward_Delay;
    AdReward_Reward = s.AdReward_Reward;
    // Here rather than at Start, so that nothing of the first frame plays at full level.
    RefreshAudioMixer();
}

void MainManager::OnDestroy() {
    Unregister(*this);
}

void MainManager::PlayStory() {
    const StorySceneTable* table = StorySceneTable::Instance();
    const auto scene = table ? table->StoryScene(CurrentStoryEpisode) : std::nullopt;
    if (scene) {
        Scenes::Load(*scene, true);
    } else {
        engine::Log::Error("PlayStory: no story scene for entry " +
                           std::to_string(CurrentStoryEpisode));
    }
    // Runs even when no story scene was found, so a failed request still brings the car sounds
    // back.
    UnMuteCars();
}

void MainManager::GoToMenu_SelectEpisode() {
    // Set before the load is asked for, so the flag is already on when the menu scene comes up.
    GoToEpisodes = true;
    Scenes::Load(SceneEnum::Menu, true);
}

void MainManager::SetStoryEpisode(std::int32_t c) {
    CurrentStoryEpisode = c;
}

void MainManager::PlayMarketGame() {
    if (_scenes.empty()) {
        engine::Log::Info("PlayMarketGame: no market game scenes are set; staying here");
        return;
    }
    // The pick is used directly as an index, so the upper bound has to be exclusive: three scenes
    // give 0, 1 or 2. The empty list was turned away above.
    const int pick = engine::Random::Range(0, static_cast<int>(_scenes.size()));
    PlayMarketGameIn(_scenes[static_cast<std::size_t>(pick)]);
}

void MainManager::PlayMarketGameIn(SceneEnum scene) {
    // The count goes up before the load, so it counts games started, not finished. At the largest
    // int32 it stays put, because adding one would overflow.
    const std::int32_t count = MarketPlayingCount();
    if (count < std::numeric_limits<std::int32_t>::max()) {
        store::Preferences::Plain().SetInt(SavedKeys::MarketPlayingCount, count + 1);
    }
    Scenes::Load(scene, true);
}

void MainManager::SetEventForEndMarketGame() {
    checkStartMarketGame = true;
}

// Has no effect until SetEventForEndMarketGame has been called.
void MainManager::OnPlayedMarketGame() {
    if (checkStartMarketGame) MarketGamePlayed = true;
}

// Brings the mixer in line with the saved mute flags. The setters further down only save, so a
// change is heard once this has run.
void MainManager::RefreshAudioMixer() {
    engine::AudioMixer::SetFloat("Music", MuteDb(AudioVolume_Musics_Mute()));
    engine::AudioMixer::SetFloat("Dialogue", MuteDb(AudioVolume_Dialogues_Mute()));
}

void MainManager::MuteCars() {
    engine::AudioMixer::SetFloat("Car", engine::AudioMixer::kSilentDb);
}

void MainManager::UnMuteCars() {
    engine::AudioMixer::SetFloat("Car", 0);
}

void MainManager::AddCoin(std::int32_t _coin) {
    if (CoinKeeper* coins = CoinKeeper::Instance()) {
        coins->AddCoin(_coin, false);
    } else {
        engine::Log::Error("AddCoin: no coin system; " + std::to_string(_coin) +
                           " coins not added");
    }
}

// `onResult` is answered with false when there is no coin system, so a caller waiting for the
// outcome is not left hanging.
void MainManager::UseCoin(std::int32_t _coin, std::function<void(bool)> onResult) {
    if (CoinKeeper* coins = CoinKeeper::Instance()) {
        coins->UseCoin(_coin, true, std::move(onResult));
        return;
    }
    engine::Log::Error("UseCoin: no coin system; nothing spent");
    if (onResult) onResult(false);
}

// The market comes from the build's settings but the link from NecessaryInfo; without that object
// the result is an empty string.
std::string MainManager::GetStoreURL() const {
    const NecessaryInfo* info = NecessaryInfo::Instance();
    if (!info) return {};
    switch (GameSettings::Current().Store) {
        case Stores::CafeBazaar:
            return info->CafeBazaarLink;
        case Stores::Myket:
            return info->MyketLink;
    }
    return {};
}

void MainManager::OpenRateWindow() {
    const NecessaryInfo* info = NecessaryInfo::Instance();
    if (!info) return;
    switch (GameSettings::Current().Store) {
        case Stores::Myket:
            device::OpenURL(info->MyketRatePageUrl);
            return;
        case Stores::CafeBazaar: {
            const std::string& page = info->CafeBazaarRatePageUrl;
            // Checked again at the point of use, because the address comes from NecessaryInfo and
            // not straight from the settings reader. The log line is cut to 200 bytes.
            if (!IsCafeBazaarPage(page)) {
                engine::Log::Error("OpenRateWindow: refused, not a CafeBazaar page: \"" +
                                   page.substr(0, 200) + "\"");
                return;
            }
            device::JavaBridge& java = device::JavaBridge::Current();
            const device::JavaValue uri = java.CallStatic(
                "android.net.Uri", "parse", "(Ljava/lang/String;)Landroid/net/Uri;", {page});
            // The signature string selects the Java constructor, here the one taking an action and
            // a Uri, so it must match the arguments in number and order.
            const device::JavaObject intent =
                java.New("android.content.Intent", "(Ljava/lang/String;Landroid/net/Uri;)V",
                         {std::string("android.intent.action.EDIT"), uri});
            const device::JavaValue activity = java.GetStatic(
                device::kPlayerActivityClass, "currentActivity", device::kActivityType);
            if (const auto* current = std::get_if<device::JavaObject>(&activity)) {
                java.Call(*current, "startActivity", "(Landroid/content/Intent;)V", {intent});
                java.Release(*current);
            } else {
                engine::Log::Error("OpenRateWindow: no current activity to start the rating page");
            }
            // Reached with or without an activity, so the intent is released on both paths. The
            // Uri result is a variant and is released only if it holds an object.
            java.Release(intent);
            if (const auto* parsed = std::get_if<device::JavaObject>(&uri)) java.Release(*parsed);
            return;
        }
    }
}

bool MainManager::AudioVolume_Musics_Mute() {
    return GetFlag(SavedKeys::AudioVolume_Musics_Mute);
}

void MainManager::SetAudioVolume_Musics_Mute(bool mute) {
    SetFlag(SavedKeys::AudioVolume_Musics_Mute, mute);
}

bool MainManager::AudioVolume_Dialogues_Mute() {
    return GetFlag(SavedKeys::AudioVolume_Dialogues_Mute);
}

void MainManager::SetAudioVolume_Dialogues_Mute(bool mute) {
    SetFlag(SavedKeys::AudioVolume_Dialogues_Mute, mute);
}

std::int32_t MainManager::MarketPlayingCount() {
    return store::Preferences::Plain().GetInt(SavedKeys::MarketPlayingCount, 0);
}
