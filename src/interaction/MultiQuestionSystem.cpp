/*
 * Opens a menu of topics as a column of buttons copied from a template and plays the chosen
 * topic's conversation. _data stands for the open menu: PlayMultiQuestion sets it and freezes the
 * character, DeactiveSystem clears it and lets the character go. A click runs from the button
 * through OnClick and StartQuestion to OnEndQuestion, which shows the same buttons again or closes
 * the menu. answering_ blocks further clicks in between, and the caller learns at the close
 * whether all topics are used.
 */
#include "interaction/MultiQuestionSystem.h"

#include "core/CharacterFreeze.h"
#include "interaction/StreetHost.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "text/LanguageHandler.h"
#include "text/PersianLang.h"

namespace MultiQuestion {

void UI_MultiQuestion_Button::Init(int index, const std::string& text, float delay, bool isEnabled,
                                   engine::RectTransform* rectParent) {
    IsEnabled = isEnabled;
    if (MyButton) {
        MyButton->interactable = isEnabled;
        // Each copy listens to its own button (a scene binding would name the template).
        if (!listening_) MyButton->clicked.Add([this] { OnClick(); });
        // Init runs again each time the menu comes back; without this flag each run would add
        // another handler and one click would count several times.
        listening_ = true;
    }
    Index = index;
    if (rectParent && &rectParent->gameObject() != gameObject().Parent())
        gameObject().SetParent(&rectParent->gameObject());
    gameObject().transform.localScale = {1, 1};
    if (MyText) {
        // The colour is kept on the first Init only, before any dimming. Dimming the current
        // colour instead would fade a used topic further each time: 0.45 of its alpha, then
        // 0.2025.
        if (!labelColorKept_) labelColor_ = MyText->color;
        labelColorKept_ = true;
        MyText->text = text;
        MyText->color = labelColor_;
        if (!isEnabled) MyText->color.a *= 0.45f;
    }
    gameObject().SetActive(true);
    if (MyAnimator) {
        // Jumping to "Hidden" is the reset; a trigger left from the last leave must not fire.
        for (const char* t : {"Reset", "Start", "Click", "Hide"}) MyAnimator->ResetTrigger(t);
        MyAnimator->Play("Hidden");
    }
    // Drops a start still waiting from an earlier Init, so only the new delay counts.
    CancelInvoke();
    Invoke(delay, [this] { StartShowing(); });
}

void UI_MultiQuestion_Button::StartShowing() {
    if (MyAnimator) MyAnimator->SetTrigger("Start");
}

void UI_MultiQuestion_Button::PlayGoneAnimation(bool isClicked) {
    // A button may be told to leave before its delay is over; the pending StartShowing would bring
    // it back.
    CancelInvoke();
    if (MyButton) MyButton->interactable = false;
    if (MyAnimator) MyAnimator->SetTrigger(isClicked ? "Click" : "Hide");
}

void UI_MultiQuestion_Button::OnClick() {
    // IsEnabled stays true while a leaving button is animated; then its interactable flag and the
    // system's answering_ hold clicks off.
    if (!IsEnabled) return;
    if (MultiQuestionSystem* system = MultiQuestionSystem::Instance()) system->OnClick(Index);
}

void MultiQuestionSystem::Awake() {
    Register(*this);
    if (Panel) Panel->SetActive(false);
    // The template only serves to be copied; Init switches each copy on.
    if (ButtonTemplate) ButtonTemplate->gameObject().SetActive(false);
}

void MultiQuestionSystem::OnDestroy() {
    Unregister(*this);
}

void MultiQuestionSystem::PlayMultiQuestion(std::shared_ptr<MultiQuestionData> data,
                                            engine::Vec2 targetPos,
                                            std::function<void(bool)> OnEnd) {
    if (StreetHost* street = StreetHost::Instance()) street->CharacterLookAtPoint(targetPos);
    if (PlayMultiQuestion(std::move(data), std::move(OnEnd))) OnStartMultiQuestion.Raise();
}

bool MultiQuestionSystem::PlayMultiQuestion(std::shared_ptr<MultiQuestionData> data,
                                            std::function<void(bool)> OnEnd) {
    if (!data) {
        engine::Log::Error("MultiQuestionSystem: no question set to open");
        return false;
    }
    // A refusal leaves the open menu and its callback as they are, and the new OnEnd is dropped
    // without being called.
    if (_data) {
        engine::Log::Warning("MultiQuestionSystem: a menu is already open; " + data->ID +
                             " refused");
        return false;
    }
    questionOnEndCall = std::move(OnEnd);
    _data = std::move(data);
    // Must come before ShowButtons, which asks each topic's Used and so needs the ids.
    _data->DeriveIds();
    Buttons.clear();
    ShowButtons(true);
    if (CharacterFreeze* street = CharacterFreeze::Instance()) street->FreezeCharacter();
    if (Panel) Panel->SetActive(true);
    // A set without a close button and nothing left to ask would hold the player forever.
    if (!_data->WithCloseQuestions && !_anyQuestionAvailble()) DeactiveSystem();
    return true;
}

std::string MultiQuestionSystem::GetText(const std::string& id) const {
    // Without a language handler the id itself is the text, and it is shaped as right-to-left.
    LanguageHandler::TranslatedText t{id, true, true};
    if (const LanguageHandler* handler = LanguageHandler::Instance())
        t = handler->GetTranslatedText(id);
    return t.RTLRequired ? PersianLang::GetText(t.Text) : t.Text;
}

void MultiQuestionSystem::ShowButtons(bool create) {
    // Indices below CloseIndex() are topics, and the index itself is the close button. With create
    // false the existing buttons are set up again instead of copied.
    const int count = CloseIndex() + (_data->WithCloseQuestions ? 1 : 0);
    for (int i = 0; i < count; ++i) {
        const bool close = i == CloseIndex();
        const std::string text =
            close ? kCloseText
                  : GetText(_data->Questions[static_cast<std::size_t>(i)].QuestionTitleCode);
        // A used topic keeps its place as a disabled button, so the column does not shift between
        // questions.
        const bool enabled = close || !_data->Questions[static_cast<std::size_t>(i)].Used();
        if (create) {
            UI_MultiQuestion_Button* button = nullptr;
            if (ButtonTemplate) {
                engine::GameObject* copy = world().Instantiate(
                    ButtonTemplate->gameObject(),
                    ParentOfButtonsRect ? &ParentOfButtonsRect->gameObject() : nullptr);
                if (copy) button = copy->GetComponent<UI_MultiQuestion_Button>();
            }
            if (!button) {
                engine::Log::Error("MultiQuestionSystem: the button template cannot be copied");
                continue;
            }
            button->gameObject().name = "Q" + std::to_string(i);
            // Centres the column on 0 with the first button on top: three buttons sit at +1, 0 and
            // -1 times ButtonSpacing, four at +1.5, +0.5, -0.5 and -1.5.
            if (button->MyRectTransform)
                button->MyRectTransform->anchoredPosition.y =
                    (static_cast<float>(count - 1) / 2 - static_cast<float>(i)) * ButtonSpacing;
            Buttons.emplace_back(button);
        }
        if (static_cast<std::size_t>(i) >= Buttons.size() || !Buttons[static_cast<std::size_t>(i)])
            continue;
        // The delay grows with the index, so the buttons appear one after another.
        Buttons[static_cast<std::size_t>(i)]->Init(i, text, EachButtomDelay * static_cast<float>(i),
                                                   enabled, ParentOfButtonsRect.Get());
    }
}

void MultiQuestionSystem::OnClick(int index) {
    if (!_data || answering_) return;
    answering_ = true;
    for (const auto& button : Buttons) {
        if (button) button->PlayGoneAnimation(button->Index == index);
    }
    StartQuestion(index);
}

void MultiQuestionSystem::StartQuestion(int index) {
    engine::Log::Info("Start question:" + std::to_string(index) + ":" +
                      std::to_string(_data->Questions.size()));
    // Close takes the same way out as an answered topic, but OnEndQuestion marks nothing as used
    // for it.
    if (index >= CloseIndex()) {
        OnEndQuestion(index);
        return;
    }
    engine::Ref<MultiQuestionSystem> self(this);
    // Held by the callback to tell whether the same set is still open: the menu may have been
    // closed, or another one opened, during the conversation. Holding it also keeps its address
    // from being reused by a new set.
    const auto data = _data;
    interaction::Conversations::Play(_data->Questions[static_cast<std::size_t>(index)].Data,
                                     [self, data, index](bool done) {
                                         if (!self || self->_data != data) return;
                                         if (done) {
                                             self->OnEndQuestion(index);
                                             return;
                                         }
                                         // A conversation that could not play leaves the menu as it
                                         // was.
                                         self->answering_ = false;
                                         // Init undoes the leave animation and makes the buttons
                                         // clickable again.
                                         self->ShowButtons(false);
                                     });
}

void MultiQuestionSystem::OnEndQuestion(int index) {
    answering_ = false;
    // Marked before the check below, so answering the last open topic closes the menu even when it
    // has a close button.
    if (index < CloseIndex()) _data->Questions[static_cast<std::size_t>(index)].SetUsed(true);
    if (index >= CloseIndex() || !_anyQuestionAvailble()) {
        DeactiveSystem();
        return;
    }
    ShowButtons(false);
}

bool MultiQuestionSystem::_anyQuestionAvailble() const {
    return _data && !_data->AllUsed();
}

void MultiQuestionSystem::DeactiveSystem() {
    // Makes a second call harmless: the character is not unfrozen and the callback is not called
    // twice.
    if (!_data) return;
    for (const auto& button : Buttons) {
        if (button) world().Destroy(button->gameObject());
    }
    Buttons.clear();
    if (CharacterFreeze* street = CharacterFreeze::Instance()) street->UnFreeze();
    // Read while _data is still there; it is the answer handed to the caller below.
    const bool allUsed = _data->AllUsed();
    _data.reset();
    answering_ = false;
    if (Panel) Panel->SetActive(false);
    // The callback is moved out and called after the state is cleared, so it may open the next
    // menu at once without being refused or having its own callback overwritten.
    auto end = std::move(questionOnEndCall);
    questionOnEndCall = nullptr;
    if (end) end(allUsed);
    OnEndMultiQuestion.Raise();
}

}  // namespace MultiQuestion
