/*
 * Fills and shows one window for both messages and questions, then passes the pressed button on to
 * the stored callback. ShowMessage and AskMeessage each store a callback and its owner in their
 * own pair of fields before Show sets the texts and buttons. OnOkClick reads the first pair and
 * Answer the second, in the same order: check that the button is on show, hide the box, check the
 * owner, run a copy of the callback.
 */
#include "menus/MessageBox.h"

#include "core/MainMusic.h"

namespace {

void Click() {
    if (MainMusic* music = MainMusic::Instance()) music->Click();
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->text = text;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void MessageBox::Awake() {
    // The second registration depends on the first, so a box refused there does not become the
    // MessageWindow either.
    if (Registered<MessageBox>::Register(*this)) {
        MessageWindow::Register(*this);
    }
    // Hidden from the start rather than at Start: a message asked for before this component's
    // first frame must not be hidden again.
    Deactive();
}

void MessageBox::OnDestroy() {
    MessageWindow::Unregister(*this);
    Registered<MessageBox>::Unregister(*this);
}

// An empty ref alone could mean that no owner was given or that the owner is gone; bound tells
// them apart, and only the second case drops the callback.
MessageBox::Owner MessageBox::OwnerOf(const engine::Component* owner) {
    Owner o;
    if (owner) {
        o.bound = true;
        o.ref = const_cast<engine::Component*>(owner);
    }
    return o;
}

void MessageBox::Show(const std::string& line1, const std::string& line2, bool question) {
    Click();
    SetShown(Window, true);
    // One line goes to the centre label, two to the upper and lower ones. The labels not in use
    // are emptied because they may still hold an earlier message.
    if (line2.empty()) {
        SetText(CenterLineText, line1);
        SetText(UpLineText, "");
        SetText(DownLineText, "");
    } else {
        SetText(UpLineText, line1);
        SetText(DownLineText, line2);
        SetText(CenterLineText, "");
    }
    SetShown(OkButtonObj, !question);
    SetShown(YesButtonObj, question);
    SetShown(NoButtonObj, question);
}

void MessageBox::ShowMessage(std::string line1, std::string line2, std::function<void()> onEnd,
                             const engine::Component* owner) {
    _ShowMessageEnd = std::move(onEnd);
    showOwner_ = OwnerOf(owner);
    Show(line1, line2, false);
}

void MessageBox::AskMeessage(std::string line1, std::string line2,
                             std::function<void(bool)> onResult, const engine::Component* owner) {
    _AskMessageEnd = std::move(onResult);
    askOwner_ = OwnerOf(owner);
    Show(line1, line2, true);
}

bool MessageBox::IsShowing() const {
    const engine::GameObject* w = Window.Get();
    return w && w->activeInHierarchy();
}

bool MessageBox::ButtonShown(const engine::Ref<engine::GameObject>& button) const {
    const engine::GameObject* b = button.Get();
    // A second click on a box that has just been hidden fails here, so one showing runs its
    // callback at most once. Without a Window the answer is false and the buttons do nothing.
    return IsShowing() && b && b->activeInHierarchy();
}

void MessageBox::OnOkClick() {
    if (!ButtonShown(OkButtonObj)) return;
    Click();
    Deactive();
    if (!_ShowMessageEnd || showOwner_.Gone()) return;
    // A copy runs: the callback may show a new message, which replaces the stored one.
    const std::function<void()> onEnd = _ShowMessageEnd;
    onEnd();
}

void MessageBox::Answer(bool yes) {
    if (!ButtonShown(yes ? YesButtonObj : NoButtonObj)) return;
    Click();
    Deactive();
    if (!_AskMessageEnd || askOwner_.Gone()) return;
    // Copied because onResult may ask another question, which overwrites _AskMessageEnd while it
    // is still running.
    const std::function<void(bool)> onResult = _AskMessageEnd;
    onResult(yes);
}

void MessageBox::OnYesClick() {
    Answer(true);
}

void MessageBox::OnNoClick() {
    Answer(false);
}

void MessageBox::Deactive() {
    SetShown(Window, false);
}
