#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Toggle.h"

// The menu's options window: the music and dialogue switches, on while the sound is on.
class Menu_Options : public engine::Component {
public:
    engine::Ref<engine::GameObject> _obj;
    engine::Ref<engine::Toggle> _musicToggle;
    engine::Ref<engine::Toggle> _dialogueToggle;

    // Shows the window with the switches set from the saved settings.
    void Active();
    void Deactive();
    // Bound to the switches: saves "muted" as the switch being off and applies it to the mixer.
    void OnMusicToggleClick();
    void OnDialoguesToggleClick();

    static void Describe(engine::Fields<Menu_Options>& f) {
        f.Field("_obj", &Menu_Options::_obj)
            .Field("_musicToggle", &Menu_Options::_musicToggle)
            .Field("_dialogueToggle", &Menu_Options::_dialogueToggle)
            .Action("Active", &Menu_Options::Active)
            .Action("Deactive", &Menu_Options::Deactive)
            .Action("OnMusicToggleClick", &Menu_Options::OnMusicToggleClick)
            .Action("OnDialoguesToggleClick", &Menu_Options::OnDialoguesToggleClick);
    }
};
