#pragma once

#include <string>
#include <vector>

#include "core/Registered.h"
#include "core/SceneController.h"
#include "menus/CreditsWindow.h"
#include "menus/Menu_Options.h"
#include "menus/Menu_SelectEpisode.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// The game's home scene: a title screen and a screen of buttons, the options window with the
// credits, and the episode selection. Back from the story's end it opens straight on the
// episode selection.
class Menu : public SceneController, public Registered<Menu> {
public:
    engine::Ref<Menu_Options> _options;
    engine::Ref<CreditsWindow> _credits;
    engine::Ref<Menu_SelectEpisode> _selectEpisode;
    // Moves between the screens through its bool "Go"; optional.
    engine::Ref<engine::Animator> baseAnimator;
    // The two screens as objects, switched with the animator's bool (a layout without
    // animation needs only these).
    engine::Ref<engine::GameObject> _firstScreen;
    engine::Ref<engine::GameObject> _secondScreen;
    // Objects of other canvases that belong to the second screen (the phone, the games store).
    std::vector<engine::Ref<engine::GameObject>> _secondScreenObjects;
    std::string _pellor_link_cafe;
    std::string _quendry_link_cafe;
    std::string _pellor_link_myket;
    std::string _quendry_link_myket;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void setRoom(bool second);
    void OnFirstScreenClick() { setRoom(true); }
    void OnBackToFirstScreenClick() { setRoom(false); }
    void OnPlayClick();
    void OnOptionClick();
    void ShowCredits();
    void OnStoreClick();
    void OnPellorClick();
    void OnQuendryClick();

    bool OnSecondScreen() const { return second_; }

    static void Describe(engine::Fields<Menu>& f) {
        SceneController::Describe(f);
        f.Field("_options", &Menu::_options)
            .Field("_credits", &Menu::_credits)
            .Field("_selectEpisode", &Menu::_selectEpisode)
            .Field("baseAnimator", &Menu::baseAnimator)
            .Field("_firstScreen", &Menu::_firstScreen)
            .Field("_secondScreen", &Menu::_secondScreen)
            .Field("_secondScreenObjects", &Menu::_secondScreenObjects)
            .Field("_pellor_link_cafe", &Menu::_pellor_link_cafe)
            .Field("_quendry_link_cafe", &Menu::_quendry_link_cafe)
            .Field("_pellor_link_myket", &Menu::_pellor_link_myket)
            .Field("_quendry_link_myket", &Menu::_quendry_link_myket)
            .Action("OnFirstScreenClick", &Menu::OnFirstScreenClick)
            .Action("OnBackToFirstScreenClick", &Menu::OnBackToFirstScreenClick)
            .Action("OnPlayClick", &Menu::OnPlayClick)
            .Action("OnOptionClick", &Menu::OnOptionClick)
            .Action("ShowCredits", &Menu::ShowCredits)
            .Action("OnStoreClick", &Menu::OnStoreClick)
            .Action("OnPellorClick", &Menu::OnPellorClick)
            .Action("OnQuendryClick", &Menu::OnQuendryClick);
    }

private:
    bool second_ = false;
};
