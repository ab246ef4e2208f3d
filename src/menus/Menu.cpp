/*
 * Runs the home scene: on start it closes the overlays and picks one of two screens, and after
 * that the click handlers open an overlay, the coin shop or an outside link. setRoom is the one
 * place that switches screens, which keeps second_, the coin display, the animator and the screen
 * objects in agreement. Overlays open on top and leave second_ as it was.
 */
#include "menus/Menu.h"

#include "core/GameSettings.h"
#include "core/MainManager.h"
#include "economy/CoinSystem.h"
#include "economy/CurrencyShopHook.h"
#include "platform/device/OpenURL.h"
#include "platform/engine/GameObject.h"

void Menu::Awake() {
    Register(*this);
}

void Menu::OnDestroy() {
    Unregister(*this);
}

void Menu::Start() {
    SceneController::Start();
    // Without the core objects the rest is skipped, so a pending GoToEpisodes request stays set
    // for a later start.
    if (!CoreObjectsPresent()) return;
    if (_options) _options->Deactive();
    if (_credits) _credits->Deactivate();
    if (_selectEpisode) _selectEpisode->Deactive();
    MainManager* main = MainManager::Instance();
    const bool toEpisodes = main && main->GoToEpisodes;
    // A layout without a title screen opens on its buttons.
    setRoom(toEpisodes || !_firstScreen);
    if (toEpisodes) {
        if (_selectEpisode) _selectEpisode->Active();
        // The request is used up here; left true, it would open the episode selection at the
        // menu's next start as well. main cannot be null, because toEpisodes is true only when it
        // exists.
        main->GoToEpisodes = false;
    }
}

void Menu::setRoom(bool second) {
    second_ = second;
    if (CoinSystem* coins = CoinSystem::Instance())
        coins->SetState(second ? CoinSystem::VisibilityState::IsShowen
                               : CoinSystem::VisibilityState::IsHidden);
    if (baseAnimator) baseAnimator->SetBool("Go", second);
    if (_firstScreen) _firstScreen->SetActive(!second);
    if (_secondScreen) _secondScreen->SetActive(second);
    for (const auto& object : _secondScreenObjects)
        if (object) object->SetActive(second);
}

void Menu::OnPlayClick() {
    if (_selectEpisode) _selectEpisode->Active();
}

void Menu::OnOptionClick() {
    if (_options) _options->Active();
}

void Menu::ShowCredits() {
    if (_credits) _credits->Activate();
}

void Menu::OnStoreClick() {
    CurrencyShopHook::ShowTab(CurrencyDB::CurrencyType::Coin);
}

void Menu::OnPellorClick() {
    const bool myket = GameSettings::Current().Store == Stores::Myket;
    // Every store other than Myket gets the cafe link.
    device::OpenURL(myket ? _pellor_link_myket : _pellor_link_cafe);
}

void Menu::OnQuendryClick() {
    const bool myket = GameSettings::Current().Store == Stores::Myket;
    device::OpenURL(myket ? _quendry_link_myket : _quendry_link_cafe);
}
