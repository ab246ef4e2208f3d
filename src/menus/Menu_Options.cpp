/*
 * Opens and closes the options window and keeps its two switches in step with the mute settings
 * behind MainManager's static functions. The switches hold the opposite of the setting: on means
 * not muted, so the value is inverted in both directions. Opening copies settings to switches, and
 * a click copies a switch back.
 */
#include "menus/Menu_Options.h"

#include "core/MainManager.h"
#include "core/PlayerIdentity.h"
#include "core/SavedKeys.h"
#include "menus/CreditsWindow.h"
#include "platform/device/DeviceInfo.h"
#include "platform/store/Preferences.h"

namespace {

void Refresh() {
    // With no MainManager instance the setting still goes through the static setter, and only the
    // mixer refresh is left out.
    if (MainManager* manager = MainManager::Instance()) manager->RefreshAudioMixer();
}

}  // namespace

std::string Menu_Options::VersionLine() {
    const PlayerIdentity* identity = PlayerIdentity::Instance();
    // With version 1.2, title id AB and player id 7 this gives "Version: 1.2 - AB-K-7". Without an
    // identity the line ends at the build marker.
    return "Version: " + device::DeviceInfo::AppVersion() + " - " +
           store::Preferences::Plain().GetString(SavedKeys::playfabTitleID, "") +
           std::string(kBuildMarker) + (identity ? identity->PlayerId() : std::string());
}

void Menu_Options::Active() {
    if (engine::GameObject* o = _obj.Get()) o->SetActive(true);
    if (engine::Text* t = _versionText.Get()) t->SetText(VersionLine());
    // Set without notifying, because a notification would run the click handlers and save the
    // values just read.
    if (engine::Toggle* t = _musicToggle.Get())
        t->SetIsOnWithoutNotify(!MainManager::AudioVolume_Musics_Mute());
    if (engine::Toggle* t = _dialogueToggle.Get())
        t->SetIsOnWithoutNotify(!MainManager::AudioVolume_Dialogues_Mute());
}

void Menu_Options::Deactive() {
    if (engine::GameObject* o = _obj.Get()) o->SetActive(false);
}

void Menu_Options::OnMusicToggleClick() {
    if (const engine::Toggle* t = _musicToggle.Get()) {
        MainManager::SetAudioVolume_Musics_Mute(!t->isOn);
        Refresh();
    }
}

void Menu_Options::OnDialoguesToggleClick() {
    if (const engine::Toggle* t = _dialogueToggle.Get()) {
        MainManager::SetAudioVolume_Dialogues_Mute(!t->isOn);
        Refresh();
    }
}

void Menu_Options::OnCreditsClick() {
    if (CreditsWindow* credits = _credits.Get()) credits->Activate();
}
