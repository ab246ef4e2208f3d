#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Registered.h"
#include "interaction/MultiQuestionData.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "story/DataAsset.h"

namespace MultiQuestion {

// One topic's button of the question menu (and the close button after the topics). Its
// animator has the state "Hidden" and the triggers "Reset", "Start", "Click" and "Hide".
class UI_MultiQuestion_Button : public engine::Component {
public:
    engine::Ref<engine::RectTransform> MyRectTransform;
    engine::Ref<engine::Text> MyText;
    engine::Ref<engine::Button> MyButton;
    engine::Ref<engine::Animator> MyAnimator;
    int Index = 0;
    bool IsEnabled = false;

    // `text` is shown as given (already shaped); the show animation starts `delay` seconds on.
    void Init(int index, const std::string& text, float delay, bool isEnabled,
              engine::RectTransform* rectParent);
    void StartShowing();
    void PlayGoneAnimation(bool isClicked);
    void OnClick();

    static void Describe(engine::Fields<UI_MultiQuestion_Button>& f) {
        f.Field("MyRectTransform", &UI_MultiQuestion_Button::MyRectTransform)
            .Field("MyText", &UI_MultiQuestion_Button::MyText)
            .Field("MyButton", &UI_MultiQuestion_Button::MyButton)
            .Field("MyAnimator", &UI_MultiQuestion_Button::MyAnimator)
            .Action("OnClick", &UI_MultiQuestion_Button::OnClick);
    }

private:
    // The label's colour as authored; a used topic shows it faded.
    engine::Color labelColor_{};
    bool labelColorKept_ = false;
    bool listening_ = false;
};

// The question menu over the street: one button per topic, shown one after another; a topic
// plays its answer conversation and is used for good; the menu comes back after each answer
// until every topic is used or the player takes the close button. One freeze of the street's
// character per menu. Lives in the core scene beside the conversation player.
class MultiQuestionSystem : public engine::Component, public Registered<MultiQuestionSystem> {
public:
    // The close button's label.
    static constexpr const char* kCloseText = "...";

    engine::Event<> OnStartMultiQuestion;
    engine::Event<> OnEndMultiQuestion;
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::RectTransform> ParentOfButtonsRect;
    engine::Ref<UI_MultiQuestion_Button> ButtonTemplate;
    float EachButtomDelay = 0.2f;  // seconds between two buttons' show animations
    float ButtonSpacing = 130;     // canvas units from one button's centre to the next
    std::vector<engine::Ref<UI_MultiQuestion_Button>> Buttons;

    void Awake() override;
    void OnDestroy() override;

    // Turns the character toward `targetPos`, then opens the menu.
    void PlayMultiQuestion(std::shared_ptr<MultiQuestionData> data, engine::Vec2 targetPos,
                           std::function<void(bool)> OnEnd);
    // `OnEnd` runs once when the menu closes: true when every topic of the set is used. A
    // menu asked for while one is open is refused with a log line (and no callback).
    bool PlayMultiQuestion(std::shared_ptr<MultiQuestionData> data,
                           std::function<void(bool)> OnEnd);
    bool IsOpen() const { return _data != nullptr; }

    std::string GetText(const std::string& id) const;
    void OnClick(int index);
    void StartQuestion(int index);
    void OnEndQuestion(int index);
    bool _anyQuestionAvailble() const;
    void DeactiveSystem();

    static void Describe(engine::Fields<MultiQuestionSystem>& f) {
        f.Field("Panel", &MultiQuestionSystem::Panel)
            .Field("ParentOfButtonsRect", &MultiQuestionSystem::ParentOfButtonsRect)
            .Field("ButtonTemplate", &MultiQuestionSystem::ButtonTemplate)
            .Field("EachButtomDelay", &MultiQuestionSystem::EachButtomDelay)
            .Field("ButtonSpacing", &MultiQuestionSystem::ButtonSpacing);
    }

private:
    void ShowButtons(bool create);
    int CloseIndex() const { return static_cast<int>(_data->Questions.size()); }

    std::shared_ptr<MultiQuestionData> _data;
    std::function<void(bool)> questionOnEndCall;
    bool answering_ = false;
};

}  // namespace MultiQuestion
