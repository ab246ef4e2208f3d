/*
 * Opens the episode selection, sets each button's lock and tick from the episode table, and starts
 * or continues the story. Active stores the current position in state_, and OnClickContune acts on
 * that stored copy, so Active has to run first. The episode buttons keep only an index and a lock
 * flag and look their episode up again at each click.
 */
#include "menus/Menu_SelectEpisode.h"

#include <string>

#include "core/TextFill.h"
#include "menus/MessageBox.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace {

const Episodes::Episode* EpisodeAt(std::int32_t index) {
    Episodes* episodes = Episodes::Instance();
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (!episodes || index < 0 || static_cast<std::size_t>(index) >= episodes->GameEpisodes.size())
        return nullptr;
    return &episodes->GameEpisodes[static_cast<std::size_t>(index)];
}

}  // namespace

void Menu_SelectEpisode_Button::Active(std::int32_t index, bool isLock, bool isDone) {
    _index = index;
    _isLock = isLock;
    if (_lockObj) _lockObj->SetActive(isLock);
    if (_tickObj) _tickObj->SetActive(isDone);
}

void Menu_SelectEpisode_Button::OnClick() {
    MessageBox* box = MessageBox::Instance();
    const Episodes::Episode* episode = EpisodeAt(_index);
    if (!box || !episode) return;
    if (_isLock) {
        box->ShowMessage(std::string(kLockedLine1), std::string(kLockedLine2));
        return;
    }
    // The callback holds the index by value and looks Episodes up again when the answer comes, so
    // it never touches this button. Passing the button as owner drops the answer if the button is
    // destroyed first.
    const std::int32_t index = _index;
    box->AskMeessage(
        FillStar(kRestartLine1, episode->FarsiName), std::string(kRestartLine2),
        [index](bool yes) {
            if (!yes) return;
            if (Episodes* episodes = Episodes::Instance()) episodes->StartNewEpisode(index);
        },
        this);
}

void Menu_SelectEpisode::Active() {
    if (_obj) _obj->SetActive(true);
    Episodes* episodes = Episodes::Instance();
    // The window is already on show at this point; its text, its buttons and state_ stay as they
    // were.
    if (!episodes) {
        engine::Log::Error("Menu_SelectEpisode: no episodes in the scene");
        return;
    }
    state_ = episodes->GetCurrentEpisode();
    if (_startButtonText) {
        if (state_.IsLastEpisode) {
            _startButtonText->text = freePlayText;
        } else {
            _startButtonText->text =
                FillStar(state_.IsNew ? newEpisodeText : contuneEpisodeText, state_.FarsiName);
        }
    }
    const auto& table = episodes->GameEpisodes;
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        Menu_SelectEpisode_Button* button = _buttons[i].Get();
        if (!button) continue;
        const bool done = i < table.size() && table[i].IsDone();
        // An episode opens when the one before it is done, and the first needs nothing before it.
        // With five episodes, the first two done, and six buttons: 0 and 1 are ticked, 2 is open,
        // 3 and 4 are locked, and 5 is locked because it has no episode.
        const bool locked = i >= table.size() || (i > 0 && !table[i - 1].IsDone());
        button->Active(static_cast<std::int32_t>(i), locked, done);
    }
}

void Menu_SelectEpisode::Deactive() {
    if (_obj) _obj->SetActive(false);
}

void Menu_SelectEpisode::OnClickContune() {
    Episodes* episodes = Episodes::Instance();
    if (!episodes) return;
    if (state_.IsNew) {
        episodes->StartNewEpisode(state_.episodeIndex);
    } else {
        episodes->OnContuneGameClick();
    }
}
