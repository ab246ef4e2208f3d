#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Registered.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class Mover;

// The first-play tutorial of a mini-game scene: a panel types short Persian instructions
// letter by letter and waits for the next button or for the step it asked for, which the
// mini-game reports with TutIsDone. It runs once per scene name; finishing it is saved in the
// plain store under that name.
class TutManager : public engine::Component, public Registered<TutManager> {
public:
    // One entry; the text is logical-order Persian, lines separated by "$".
    struct TutText {
        bool shouldCloseTutPanel = false;
        std::string tutText;
        bool leftGuide = false;
        bool rightGuide = false;
        bool shouldActivateNextButton = false;
        // Shown instead of tutText when this is not the player's first day at work (a
        // greeting that welcomes him to his first day fits only that day); empty: tutText.
        std::string laterVisitText;
        // What the entry points at: a scene object's path from the scene's root (a station, a
        // tool, the bubble over the figure) that the panel moves clear of; empty: nothing.
        std::string pointsAt;
        static void Describe(engine::Fields<TutText>& f);
    };

    // Before the first letter of an entry; the letters then come at the conversations' pace
    // and the player's text speed (ReadingSettings).
    static constexpr float kStartSeconds = 0.1f;

    engine::Ref<engine::GameObject> tutCanvas;
    engine::Ref<Mover> mover;
    engine::Ref<engine::GameObject> arrow;    // shown for entry 5, hidden at entry 6
    engine::Ref<engine::Button> pauseButton;  // kept usable while the panel is up
    engine::Ref<engine::GameObject> smallGuidePanelLeft;
    engine::Ref<engine::GameObject> smallGuidePanelRight;
    std::vector<TutText> texts;
    engine::Ref<engine::Text> tutText;
    std::string sceneName;
    bool isInTutorial = false;
    int currentTextIndex = 0;
    engine::Ref<engine::GameObject> nextButton;

    // The tutorial of the active scene has not been completed yet (so the mini-game holds
    // its rules to the expected steps). False without a tutorial.
    static bool IsPending();
    // Whether the tutorial of `scene` has been completed (saved).
    static bool IsCompleted(const std::string& scene);
    // A mini-game step that leads to entry n: TutIsDone(n), then ShowNextText().
    static void StepTo(int n);
    // TutIsDone(n) alone, for the steps that do not move the text on.
    static void MarkDone(int n);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void ShowNextText();
    void TextEnded();
    void DoTutActions();
    void TutIsDone(int nextTutIndex);

    bool IsTyping() const { return typing_; }
    // Where entry `index`'s target is drawn, in reference-canvas units; none without a target
    // or while it is hidden.
    std::optional<engine::Rect> TargetOnScreen(int index) const;
    // The round's clock stands still: through the whole tutorial, and while any entry is on
    // show (the last one too, which is shown after the tutorial is saved as done).
    bool HoldsTheClock() const { return isInTutorial || (tutCanvas && tutCanvas->activeSelf()); }

    static void Describe(engine::Fields<TutManager>& f);

private:
    bool InRange(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < texts.size();
    }
    const std::string& EntryText(int index) const;
    void Type(int index);
    engine::Routine TypeText(int index);
    void ShowWhole(int index);
    void StopTyping();
    void HoldMover(bool hold);
    void SetPanel(bool on);
    void SetGuides(bool left, bool right);
    void SetNextButton(bool on);
    void PlacePanel();
    std::vector<engine::Rect> ButtonsOnScreen() const;
    void Complete();
    void Finish();

    bool typing_ = false;
    int fontSize_ = 0;          // the label's own size, before the player's text size
    int shownIndex_ = -1;       // the entry last typed into the panel
    engine::Vec2 panelHome_{};  // the panel's anchored position as the scene places it
    engine::RoutineId typingRoutine_ = 0;
};

// A guide arrow on a button, shown while the tutorial of the active scene is pending; its
// second child is a "hold" hint, shown too for a button that must be held.
class ButtonGuideArrowActivator : public engine::Component {
public:
    engine::Ref<engine::GameObject> buttonGuideArrow;
    bool shouldHoldButton = false;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(engine::Fields<ButtonGuideArrowActivator>& f) {
        f.Field("buttonGuideArrow", &ButtonGuideArrowActivator::buttonGuideArrow)
            .Field("shouldHoldButton", &ButtonGuideArrowActivator::shouldHoldButton);
    }

private:
    void Show(bool on);
};

// A timed hint of the street: Active() shows it; five seconds later it records its end event
// (once) and hides again.
class RunHint : public engine::Component {
public:
    engine::Ref<engine::GameObject> _obj;
    std::string _endEvent;

    static constexpr float kShowSeconds = 5;

    void Start() override;
    void Active();

    static void Describe(engine::Fields<RunHint>& f) {
        f.Field("_obj", &RunHint::_obj)
            .Field("_endEvent", &RunHint::_endEvent)
            .Action("Active", &RunHint::Active);
    }
};
