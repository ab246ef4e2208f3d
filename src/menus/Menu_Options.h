#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

class CreditsWindow;

// The menu's options window: the music and dialogue switches, on while the sound is on, the
// version line and the way to the credits.
class Menu_Options : public engine::Component {
public:
    // Between the title id and the player's id in the version line.
    static constexpr std::string_view kBuildMarker = "-K-";

    engine::Ref<engine::GameObject> _obj;
    engine::Ref<engine::Text> _versionText;
    engine::Ref<CreditsWindow> _credits;
    engine::Ref<engine::Toggle> _musicToggle;
    engine::Ref<engine::Toggle> _dialogueToggle;

    // Shows the window with the switches set from the saved settings.
    void Active();
    void Deactive();
    // Bound to the switches: saves "muted" as the switch being off and applies it to the mixer.
    void OnMusicToggleClick();
    void OnDialoguesToggleClick();
    void OnCreditsClick();
    // "Version: " the app's version " - " the title id, the build marker, the player's id.
    static std::string VersionLine();

    static void Describe(engine::Fields<Menu_Options>& f) {
        f.Field("_obj", &Menu_Options::_obj)
            .Field("_versionText", &Menu_Options::_versionText)
            .Field("_credits", &Menu_Options::_credits)
            .Field("_musicToggle", &Menu_Options::_musicToggle)
            .Field("_dialogueToggle", &Menu_Options::_dialogueToggle)
            .Action("Active", &Menu_Options::Active)
            .Action("Deactive", &Menu_Options::Deactive)
            .Action("OnMusicToggleClick", &Menu_Options::OnMusicToggleClick)
            .Action("OnDialoguesToggleClick", &Menu_Options::OnDialoguesToggleClick)
            .Action("OnCreditsClick", &Menu_Options::OnCreditsClick);
    }
};
