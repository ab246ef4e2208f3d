#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Text.h"
#include "story/Episodes.h"

// One episode's button on the episode selection: locked until the episode before it is done,
// ticked once it is done itself. A locked one says why; an unlocked one asks before it starts
// the story again at the episode's beginning.
class Menu_SelectEpisode_Button : public engine::Component {
public:
    // "To play this episode" / "you must finish the one before it...": display form.
    static constexpr std::string_view kLockedLine1 = "برای بازی کردن این قسمت";
    static constexpr std::string_view kLockedLine2 = "باید قسمت قبلش رو تموم کنی...";
    // "Shall the story start from the beginning of *?" / "All your progress is then erased.":
    // display form; "*" becomes the episode's name.
    static constexpr std::string_view kRestartLine1 = "میخوای که داستان از ابتدای * شروع بشه؟";
    static constexpr std::string_view kRestartLine2 = "اینجوری همه پیشرفتت پاک میشه.";

    engine::Ref<engine::GameObject> _lockObj;
    engine::Ref<engine::GameObject> _tickObj;
    bool _isLock = false;
    std::int32_t _index = 0;

    void Active(std::int32_t index, bool isLock, bool isDone);
    void OnClick();

    static void Describe(engine::Fields<Menu_SelectEpisode_Button>& f) {
        f.Field("_lockObj", &Menu_SelectEpisode_Button::_lockObj)
            .Field("_tickObj", &Menu_SelectEpisode_Button::_tickObj)
            .Action("OnClick", &Menu_SelectEpisode_Button::OnClick);
    }
};

// The menu's episode selection: the main button starts the next new episode, continues the
// one under way or, at the end of the story, goes on in free play; below it one button per
// episode. It reads the saved position when it opens.
class Menu_SelectEpisode : public engine::Component {
public:
    engine::Ref<engine::GameObject> _obj;
    engine::Ref<engine::Text> _startButtonText;
    // Display form; "*" becomes the episode's name (not in the free-play text).
    std::string newEpisodeText;
    std::string contuneEpisodeText;
    std::string freePlayText;
    std::vector<engine::Ref<Menu_SelectEpisode_Button>> _buttons;

    void Active();
    void Deactive();
    void OnClickContune();

    const Episodes::EpisodeState& state() const { return state_; }

    static void Describe(engine::Fields<Menu_SelectEpisode>& f) {
        f.Field("_obj", &Menu_SelectEpisode::_obj)
            .Field("_startButtonText", &Menu_SelectEpisode::_startButtonText)
            .Field("newEpisodeText", &Menu_SelectEpisode::newEpisodeText)
            .Field("contuneEpisodeText", &Menu_SelectEpisode::contuneEpisodeText)
            .Field("freePlayText", &Menu_SelectEpisode::freePlayText)
            .Field("_buttons", &Menu_SelectEpisode::_buttons)
            .Action("Active", &Menu_SelectEpisode::Active)
            .Action("Deactive", &Menu_SelectEpisode::Deactive)
            .Action("OnClickContune", &Menu_SelectEpisode::OnClickContune);
    }

private:
    Episodes::EpisodeState state_;
};
