#pragma once

#include <string>
#include <vector>

#include "platform/engine/BoundAction.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

// Lets a scene show a message or ask a question through the message box from a button, and
// follow the answer with bound actions (another trigger, a scene change).
class MessageBoxTrigger : public engine::Component {
public:
    std::string Line1;
    std::string Line2;
    std::vector<engine::BoundAction> onOk;
    std::vector<engine::BoundAction> onYes;
    std::vector<engine::BoundAction> onNo;

    void ShowMessage();
    void AskQuestion();

    static void Describe(engine::Fields<MessageBoxTrigger>& f) {
        f.Field("Line1", &MessageBoxTrigger::Line1)
            .Field("Line2", &MessageBoxTrigger::Line2)
            .Field("onOk", &MessageBoxTrigger::onOk)
            .Field("onYes", &MessageBoxTrigger::onYes)
            .Field("onNo", &MessageBoxTrigger::onNo)
            .Action("ShowMessage", &MessageBoxTrigger::ShowMessage)
            .Action("AskQuestion", &MessageBoxTrigger::AskQuestion);
    }
};
