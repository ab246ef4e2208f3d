#pragma once

#include <functional>
#include <string>

#include "core/MessageWindow.h"
#include "core/Registered.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Text.h"

// The game's one modal text window: a message of one or two lines with an OK button, or a
// question with yes and no buttons. Texts arrive already in display form and are shown as
// they are. One box at a time: a new call replaces the texts, the buttons and the callback of
// its kind, and a replaced callback never runs. The box is hidden before a callback runs, so a
// callback may open it again.
class MessageBox : public engine::Component, public MessageWindow, public Registered<MessageBox> {
public:
    using Registered<MessageBox>::Instance;
    engine::Ref<engine::GameObject> Window;
    engine::Ref<engine::Text> UpLineText;
    engine::Ref<engine::Text> CenterLineText;
    engine::Ref<engine::Text> DownLineText;
    engine::Ref<engine::GameObject> OkButtonObj;
    engine::Ref<engine::GameObject> YesButtonObj;
    engine::Ref<engine::GameObject> NoButtonObj;

    std::function<void()> _ShowMessageEnd;
    std::function<void(bool)> _AskMessageEnd;

    void Awake() override;
    void OnDestroy() override;

    // `onEnd` (may be empty) runs when OK is pressed. With an `owner`, the callback is dropped
    // if the owner has been destroyed by then (the box outlives the scene that asked).
    void ShowMessage(std::string line1, std::string line2, std::function<void()> onEnd = {},
                     const engine::Component* owner = nullptr) override;
    // `onResult` gets true for yes and false for no.
    void AskMeessage(std::string line1, std::string line2, std::function<void(bool)> onResult,
                     const engine::Component* owner = nullptr);

    // Each acts only while its own button is on show.
    void OnOkClick();
    void OnYesClick();
    void OnNoClick();
    void Deactive();

    bool IsShowing() const;

    static void Describe(engine::Fields<MessageBox>& f) {
        f.Field("Window", &MessageBox::Window)
            .Field("UpLineText", &MessageBox::UpLineText)
            .Field("CenterLineText", &MessageBox::CenterLineText)
            .Field("DownLineText", &MessageBox::DownLineText)
            .Field("OkButtonObj", &MessageBox::OkButtonObj)
            .Field("YesButtonObj", &MessageBox::YesButtonObj)
            .Field("NoButtonObj", &MessageBox::NoButtonObj)
            .Action("OnOkClick", &MessageBox::OnOkClick)
            .Action("OnYesClick", &MessageBox::OnYesClick)
            .Action("OnNoClick", &MessageBox::OnNoClick)
            .Action("Deactive", &MessageBox::Deactive);
    }

private:
    struct Owner {
        bool bound = false;
        engine::Ref<engine::Component> ref;
        bool Gone() const { return bound && !ref; }
    };

    void Show(const std::string& line1, const std::string& line2, bool question);
    bool ButtonShown(const engine::Ref<engine::GameObject>& button) const;
    void Answer(bool yes);
    static Owner OwnerOf(const engine::Component* owner);

    Owner showOwner_;
    Owner askOwner_;
};
