/*
 * Closes an episode: the done mark is saved for the player first, then the main manager is asked
 * for the episode list. The two end components differ only in the episode name and in the message
 * that E02_End puts in between.
 */
#include "addons/EpisodeEnds.h"

#include <string>

#include "core/MainManager.h"
#include "core/MessageWindow.h"
#include "core/SavedKeys.h"
#include "core/UserData.h"
#include "platform/engine/Log.h"
#include "text/PersianLang.h"

namespace EpisodeEnds {

void MarkDone(std::string_view name) {
    // A failed save is only logged; the caller is not told and still goes back to the list.
    if (!UserData::SetBool(SavedKeys::EpisodeDoneKey(name), true))
        engine::Log::Error("EpisodeEnds: episode " + std::string(name) +
                           " could not be saved as done");
}

}  // namespace EpisodeEnds

namespace {

void BackToEpisodes() {
    if (MainManager* main = MainManager::Instance()) {
        main->GoToMenu_SelectEpisode();
    } else {
        engine::Log::Warning("EpisodeEnds: no main manager; staying in the street");
    }
}

}  // namespace

void E01_End::OnEnd() {
    EpisodeEnds::MarkDone("E01");
    BackToEpisodes();
}

void E02_End::OnEnd() {
    EpisodeEnds::MarkDone("E02");
    MessageWindow* box = MessageWindow::Instance();
    // Without a message box the way back is taken directly instead of through the box's callback.
    if (!box) {
        BackToEpisodes();
        return;
    }
    box->ShowMessage(
        PersianLang::GetText("قسمت دوم تمام شد."),
        PersianLang::GetText("راز آب‌انبار در قسمت سوم باز می‌شود."),
        BackToEpisodes, this);
}
