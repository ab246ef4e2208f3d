#include "addons/TutManager.h"

#include <algorithm>
#include <cmath>

#include "core/MainManager.h"
#include "core/ReadingSettings.h"
#include "minigames/common/Mover.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/store/Preferences.h"
#include "story/EventManager.h"
#include "text/Utf8.h"

namespace {

// The text shown for the first `count` characters of an entry (all of them for npos), for a
// label marked Persian: each "$" a line break, under an empty first line.
std::string Shown(const std::string& text, std::size_t count) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    const auto* at = p;
    for (std::size_t i = 0; i < count && at < end; ++i) at = text::DecodeCodePoint(at, end).next;
    if (at == p) return {};
    std::string shown = "\n" + std::string(text.data(), static_cast<std::size_t>(at - p));
    std::replace(shown.begin(), shown.end(), '$', '\n');
    return shown;
}

std::size_t CharacterCount(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    std::size_t n = 0;
    for (; p < end; ++n) p = text::DecodeCodePoint(p, end).next;
    return n;
}

void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

TutManager* FindTutorial() {
    if (TutManager* t = TutManager::instance()) return t;
    engine::World* world = engine::World::TryCurrent();
    return world ? world->FindObjectOfType<TutManager>(true) : nullptr;
}

}  // namespace

void TutManager::TutText::Describe(engine::Fields<TutText>& f) {
    f.Field("shouldCloseTutPanel", &TutText::shouldCloseTutPanel)
        .Field("tutText", &TutText::tutText)
        .Field("leftGuide", &TutText::leftGuide)
        .Field("rightGuide", &TutText::rightGuide)
        .Field("shouldActivateNextButton", &TutText::shouldActivateNextButton)
        .Field("laterVisitText", &TutText::laterVisitText);
}

void TutManager::Describe(engine::Fields<TutManager>& f) {
    f.Field("tutCanvas", &TutManager::tutCanvas)
        .Field("mover", &TutManager::mover)
        .Field("arrow", &TutManager::arrow)
        .Field("pauseButton", &TutManager::pauseButton)
        .Field("smallGuidePanelLeft", &TutManager::smallGuidePanelLeft)
        .Field("smallGuidePanelRight", &TutManager::smallGuidePanelRight)
        .Field("texts", &TutManager::texts)
        .Field("tutText", &TutManager::tutText)
        .Field("sceneName", &TutManager::sceneName)
        .Field("currentTextIndex", &TutManager::currentTextIndex)
        .Field("nextButton", &TutManager::nextButton)
        .Action("ShowNextText", &TutManager::ShowNextText)
        .Action("TextEnded", &TutManager::TextEnded)
        .Action("DoTutActions", &TutManager::DoTutActions)
        .Action("TutIsDone", &TutManager::TutIsDone);
}

bool TutManager::IsCompleted(const std::string& scene) {
    return store::Preferences::Plain().GetInt(scene, 0) != 0;
}

bool TutManager::IsPending() {
    const TutManager* t = FindTutorial();
    if (!t) return false;
    const engine::Scene* active = t->world().ActiveScene();
    return active && active->name() == t->sceneName && !IsCompleted(t->sceneName);
}

void TutManager::StepTo(int n) {
    if (TutManager* t = instance_) {
        t->TutIsDone(n);
        t->ShowNextText();
    }
}

void TutManager::MarkDone(int n) {
    if (TutManager* t = instance_) t->TutIsDone(n);
}

void TutManager::Awake() {
    if (instance_ && instance_ != this) {
        world().Destroy(gameObject());
        return;
    }
    instance_ = this;
    if (tutText) fontSize_ = tutText->fontSize;
}

void TutManager::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void TutManager::Start() {
    if (instance_ != this || IsCompleted(sceneName)) return;
    if (texts.empty()) {
        engine::Log::Error("TutManager: the tutorial of " + sceneName + " has no entries");
        return;
    }
    isInTutorial = true;
    SetPanel(true);
    HoldMover(true);
    if (!InRange(currentTextIndex)) return TutIsDone(currentTextIndex);
    Type(currentTextIndex);
}

void TutManager::LateUpdate() {
    if (engine::Input::pointerDown() && InRange(currentTextIndex) && typing_) {
        StopTyping();
        typing_ = true;  // further taps show the whole entry again
        ShowWhole(currentTextIndex);
    }
}

const std::string& TutManager::EntryText(int index) const {
    const TutText& entry = texts[static_cast<std::size_t>(index)];
    // The visit to this workplace is already counted when its scene starts.
    const bool firstDayAtWork = MainManager::MarketPlayingCount() <= 1;
    return entry.laterVisitText.empty() || firstDayAtWork ? entry.tutText : entry.laterVisitText;
}

void TutManager::Type(int index) {
    StopTyping();
    typingRoutine_ = StartCoroutine(TypeText(index));
}

engine::Routine TutManager::TypeText(int index) {
    SetNextButton(false);
    if (tutText) {
        tutText->text.clear();
        tutText->fontSize =
            std::max(1, static_cast<int>(std::lround(fontSize_ * ReadingSettings::SizeFactor())));
    }
    co_await engine::WaitForSeconds{kStartSeconds};
    typing_ = true;
    const std::string& text = EntryText(index);
    const std::size_t count = CharacterCount(text);
    // Letters by the time gone, not a wait per letter: a letter time shorter than a frame
    // still gives the pace asked for.
    const float letter = ReadingSettings::LetterSeconds(ReadingSettings::kNormalLetterSeconds);
    std::size_t shown = 0;
    for (float gone = 0; letter > 0 && shown < count; gone += engine::Time::deltaTime()) {
        const auto due = std::min(count, static_cast<std::size_t>(gone / letter) + 1);
        if (due != shown && tutText) tutText->text = Shown(text, due);
        shown = due;
        co_await engine::NextFrame{};
    }
    ShowWhole(index);
    typing_ = false;
    typingRoutine_ = 0;
}

void TutManager::ShowWhole(int index) {
    const TutText& entry = texts[static_cast<std::size_t>(index)];
    const std::string& text = EntryText(index);
    if (tutText) tutText->text = Shown(text, std::string::npos);
    // An entry with nothing to read still lets the player go on.
    const bool empty = text.empty();
    if (empty) engine::Log::Error("TutManager: entry " + std::to_string(index) + " has no text");
    SetNextButton(entry.shouldActivateNextButton || empty);
}

void TutManager::StopTyping() {
    if (typingRoutine_) StopCoroutine(typingRoutine_);
    typingRoutine_ = 0;
}

void TutManager::TextEnded() {
    currentTextIndex += 1;
    DoTutActions();
}

void TutManager::DoTutActions() {
    SetGuides(false, false);
    const int previous = currentTextIndex - 1;
    if (InRange(currentTextIndex)) {
        Type(currentTextIndex);
        if (InRange(previous)) {
            const TutText& p = texts[static_cast<std::size_t>(previous)];
            SetGuides(p.leftGuide, p.rightGuide);
        }
    }
    if (InRange(previous) && texts[static_cast<std::size_t>(previous)].shouldCloseTutPanel) {
        SetPanel(false);
        HoldMover(false);
    }
    if (currentTextIndex == 6) SetActive(arrow, false);
    // Past the last entry nothing is left to show: the tutorial is over either way.
    if (currentTextIndex >= static_cast<int>(texts.size())) Finish();
}

void TutManager::ShowNextText() {
    SetGuides(false, false);
    if (currentTextIndex == 5) SetActive(arrow, true);
    if (tutText) tutText->text.clear();
    if (InRange(currentTextIndex)) {
        Type(currentTextIndex);
        SetPanel(true);
        HoldMover(true);
    }
    if (currentTextIndex == static_cast<int>(texts.size()) - 1) Complete();
}

void TutManager::TutIsDone(int nextTutIndex) {
    // A step the table does not have would leave the player waiting for nothing.
    if (nextTutIndex < 0 || nextTutIndex > static_cast<int>(texts.size())) {
        engine::Log::Error("TutManager: no tutorial entry " + std::to_string(nextTutIndex) +
                           " in " + sceneName + "; the tutorial ends here");
        currentTextIndex = static_cast<int>(texts.size());
        Finish();
        return;
    }
    currentTextIndex = nextTutIndex;
    HoldMover(false);
    DoTutActions();
}

void TutManager::Complete() {
    store::Preferences::Plain().SetInt(sceneName, 1);
    isInTutorial = false;
}

void TutManager::Finish() {
    // Saved here too, so that a table whose last entry was reached by its next button (not
    // through ShowNextText) does not hold the round's clock and come back on every visit.
    if (isInTutorial) Complete();
    StopTyping();
    SetPanel(false);
    HoldMover(false);
}

void TutManager::HoldMover(bool hold) {
    if (mover) mover->SetMoverInTuturial(hold);
}

void TutManager::SetPanel(bool on) {
    // The pause button stays usable: a player may pause (or leave) while an entry is on show,
    // and the typing, in game time, stands still with the round.
    SetActive(tutCanvas, on);
    if (pauseButton) pauseButton->interactable = true;
}

void TutManager::SetGuides(bool left, bool right) {
    SetActive(smallGuidePanelLeft, left);
    SetActive(smallGuidePanelRight, right);
}

void TutManager::SetNextButton(bool on) { SetActive(nextButton, on); }

void ButtonGuideArrowActivator::OnEnable() {
    const TutManager* t = FindTutorial();
    const engine::Scene* active = world().ActiveScene();
    if (t && active && active->name() == t->sceneName && !TutManager::IsCompleted(t->sceneName))
        Show(true);
}

void ButtonGuideArrowActivator::OnDisable() { Show(false); }

void ButtonGuideArrowActivator::Show(bool on) {
    engine::GameObject* guide = buttonGuideArrow.Get();
    if (!guide) return;
    guide->SetActive(on);
    if (shouldHoldButton && guide->Children().size() > 1) guide->Children()[1]->SetActive(on);
}

void RunHint::Start() { SetActive(_obj, false); }

void RunHint::Active() {
    SetActive(_obj, true);
    Invoke(kShowSeconds, [this] {
        GameEvents::EventManager* events = GameEvents::EventManager::Instance();
        if (events && !_endEvent.empty() && !events->IsExistEvent(_endEvent))
            events->AddEvent(_endEvent, false);
        SetActive(_obj, false);
    });
}
