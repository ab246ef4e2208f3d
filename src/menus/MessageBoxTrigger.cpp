/*
 * Passes a scene's request on to the loaded message box, with a callback that runs this trigger's
 * bound actions; with no box it logs an error and runs none.
 */
#include "menus/MessageBoxTrigger.h"

#include "menus/MessageBox.h"
#include "platform/engine/Log.h"

void MessageBoxTrigger::ShowMessage() {
    MessageBox* box = MessageBox::Instance();
    if (!box) {
        engine::Log::Error("MessageBoxTrigger: no message box is loaded");
        return;
    }
    box->ShowMessage(
        Line1, Line2, [this] { engine::InvokeAll(onOk); }, this);
}

void MessageBoxTrigger::AskQuestion() {
    MessageBox* box = MessageBox::Instance();
    if (!box) {
        engine::Log::Error("MessageBoxTrigger: no message box is loaded");
        return;
    }
    // The lists are read when the answer comes, not when the question is asked.
    box->AskMeessage(
        Line1, Line2, [this](bool yes) { engine::InvokeAll(yes ? onYes : onNo); }, this);
}
