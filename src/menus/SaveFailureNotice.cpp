/*
 * Checks the save status on every update and shows its notice when the message box is free.
 */
#include "menus/SaveFailureNotice.h"

#include <string>

#include "menus/MessageBox.h"
#include "platform/engine/Log.h"
#include "platform/store/SaveStatus.h"

void SaveFailureNotice::Update() {
    if (!store::SaveStatus::Failed() || store::SaveStatus::Told()) return;
    MessageBox* box = MessageBox::Instance();
    if (!box || box->IsShowing()) return;
    // Marked only once a free box is found; a busy box leaves the notice pending.
    store::SaveStatus::MarkTold();
    engine::Log::Error("SaveFailureNotice: progress is not being kept (" +
                       store::SaveStatus::FirstFailure() + "); the player was told");
    box->ShowMessage(std::string(kLine1), std::string(kLine2));
}
