/*
 * Runs a mini-game's first-play tutorial from a table of entries, typing one at a time into a
 * panel that moves off whatever the entry points at. Start types the entry at currentTextIndex;
 * after that, TextEnded moves on by one, while the mini-game jumps to an entry through StepTo or
 * MarkDone. Both paths meet in DoTutActions, which applies the flags of the entry before the new
 * one and ends the tutorial past the table's end. Completion is saved under sceneName, which the
 * pending checks and the button arrows read back.
 */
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
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLayout.h"
#include "story/EventManager.h"
#include "text/Utf8.h"

namespace {

// The text shown for the first `count` characters of an entry (all of them for npos), for a
// label marked Persian: each "$" a line break, under an empty first line.
std::string Shown(const std::string& text, std::size_t count) {
    // Steps by decoded code points, not bytes, so a cut never splits a multi-byte letter. With
    // "ab$c" and a count of 3 the result is a line break, "ab" and another line break.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    const auto* at = p;
    for (std::size_t i = 0; i < count && at < end; ++i) at = text::DecodeCodePoint(at, end).next;
    // Nothing to show gives an empty string, without the leading line break.
    if (at == p) return {};
    std::string shown = "\n" + std::string(text.data(), static_cast<std::size_t>(at - p));
    std::replace(shown.begin(), shown.end(), '$', '\n');
    return shown;
}

// Counts with the same decoder as Shown, so that the typing loop's last count covers the whole
// text; a "$" counts as one character.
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

// The walk starts at the object itself, so a root counts as being under itself.
bool Under(const engine::GameObject& o, const engine::GameObject& root) {
    for (const engine::GameObject* p = &o; p; p = p->Parent()) {
        if (p == &root) return true;
    }
    return false;
}

// Strict comparisons: rectangles that only share an edge, such as x 0 to 10 and x 10 to 20, do not
// overlap.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

engine::Rect Union(const engine::Rect& a, const engine::Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width),
                y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Where the panel may stand clear of `target` (reference-canvas units, lower left corners), in
// order of preference: the scene's own place for it, mirrored across the screen's middle, and
// right beside the target; in the scene's own row, then raised to the screen's top edge (over
// the round's clock, which stands still meanwhile), then just under the target.
std::vector<engine::Vec2> PanelSpots(const engine::Rect& home, const engine::Rect& target) {
    // std::clamp needs its low bound no higher than its high one, so the panel must fit the
    // reference width less both margins.
    constexpr float kMargin = 16, kGap = 24;
    const float width = engine::Canvas::kReferenceWidth, height = engine::Canvas::kReferenceHeight;
    const auto clampX = [&](float x) {
        return std::clamp(x, kMargin, width - kMargin - home.width);
    };
    const float xs[] = {home.x, width - home.x - home.width, clampX(target.x + target.width + kGap),
                        clampX(target.x - kGap - home.width)};
    // The max with home.y keeps the second row from ever lying below the scene's own row.
    const float ys[] = {home.y, std::max(home.y, height - kMargin - home.height),
                        std::max(kMargin, target.y - kGap - home.height)};
    std::vector<engine::Vec2> spots;
    // Rows are the outer loop, so all four sideways places in one row are tried before the panel
    // changes height.
    for (float y : ys)
        for (float x : xs) spots.push_back({x, y});
    return spots;
}

// The instance is registered only in Awake; the search lets a component that asks earlier still
// find the tutorial.
TutManager* FindTutorial() {
    if (TutManager* t = TutManager::Instance()) return t;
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
        .Field("laterVisitText", &TutText::laterVisitText)
        .Field("pointsAt", &TutText::pointsAt);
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

// A scene with no saved value reads as 0, not completed; Complete writes 1.
bool TutManager::IsCompleted(const std::string& scene) {
    return store::Preferences::Plain().GetInt(scene, 0) != 0;
}

bool TutManager::IsPending() {
    const TutManager* t = FindTutorial();
    if (!t) return false;
    const engine::Scene* active = t->world().ActiveScene();
    return active && active->name() == t->sceneName && !IsCompleted(t->sceneName);
}

// The order matters: TutIsDone sets currentTextIndex, which ShowNextText then reads. TutIsDone may
// also close the panel for the entry before n, and ShowNextText opens it again. Both start typing
// entry n, the second start replacing the first.
void TutManager::StepTo(int n) {
    if (TutManager* t = Instance()) {
        t->TutIsDone(n);
        t->ShowNextText();
    }
}

// Entry n is typed here too, but a panel that is closed stays closed, since only ShowNextText and
// Start open it.
void TutManager::MarkDone(int n) {
    if (TutManager* t = Instance()) t->TutIsDone(n);
}

void TutManager::Awake() {
    if (!Register(*this)) {
        world().Destroy(gameObject());
        return;
    }
    // Kept before any scaling, so that each entry scales from the label's own size: 30 at a factor
    // of 1.2 is 36 every time, not 36 and then 43.
    if (tutText) fontSize_ = tutText->fontSize;
    // Read before PlacePanel first moves the panel; all later positions are worked out from this
    // one.
    if (tutCanvas) {
        if (const auto* rect = tutCanvas->GetComponent<engine::RectTransform>())
            panelHome_ = rect->anchoredPosition;
    }
}

void TutManager::OnDestroy() {
    Unregister(*this);
}

void TutManager::Start() {
    if (Instance() != this || IsCompleted(sceneName)) return;
    if (texts.empty()) {
        engine::Log::Error("TutManager: the tutorial of " + sceneName + " has no entries");
        return;
    }
    // Set before the range check below, because Finish saves the completion only while this is
    // true.
    isInTutorial = true;
    SetPanel(true);
    HoldMover(true);
    // A start index outside the table ends the tutorial through TutIsDone rather than reading past
    // the entries.
    if (!InRange(currentTextIndex)) return TutIsDone(currentTextIndex);
    Type(currentTextIndex);
}

void TutManager::LateUpdate() {
    // Done every frame, since the target may move, appear or hide while its entry is on show.
    PlacePanel();
    if (engine::Input::pointerDown() && InRange(currentTextIndex) && typing_) {
        // The routine must stop first, or its next frame would write a partial text over the whole
        // one.
        StopTyping();
        typing_ = true;  // further taps show the whole entry again
        ShowWhole(currentTextIndex);
    }
}

// The index must be in range. The result refers into texts, and TypeText holds it across frames,
// so the table must not change while an entry is being typed.
const std::string& TutManager::EntryText(int index) const {
    const TutText& entry = texts[static_cast<std::size_t>(index)];
    // The visit to this workplace is already counted when its scene starts.
    const bool firstDayAtWork = MainManager::MarketPlayingCount() <= 1;
    return entry.laterVisitText.empty() || firstDayAtWork ? entry.tutText : entry.laterVisitText;
}

// Stops the running routine first, so that no two routines write to the label at once.
void TutManager::Type(int index) {
    StopTyping();
    typingRoutine_ = StartCoroutine(TypeText(index));
}

engine::Routine TutManager::TypeText(int index) {
    // Set before PlacePanel, which looks up the target by this index; the panel is then already
    // clear during the delay before the first letter.
    shownIndex_ = index;
    PlacePanel();
    SetNextButton(false);
    if (tutText) {
        tutText->text.clear();
        // Worked out anew for each entry, so a changed text size shows from the next one on.
        // Rounds to the nearest whole size: 30 at 1.25 is 37.5 and becomes 38.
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
    // The first letter shows at once. At 0.05 seconds a letter and 0.1 seconds a frame, the counts
    // due are 1, 3, 5 and so on, capped at the entry's length. A letter time of zero skips the
    // loop, and the whole text appears together.
    for (float gone = 0; letter > 0 && shown < count; gone += engine::Time::deltaTime()) {
        const auto due = std::min(count, static_cast<std::size_t>(gone / letter) + 1);
        if (due != shown && tutText) tutText->text = Shown(text, due);
        shown = due;
        co_await engine::NextFrame{};
    }
    ShowWhole(index);
    typing_ = false;
    // Cleared so that a later StopTyping does not try to stop a routine that has already ended.
    typingRoutine_ = 0;
}

// Both ways to a full text end here, the last letter and a tap, so the next button appears only
// once the entry can be read whole. The index must be in range.
void TutManager::ShowWhole(int index) {
    const TutText& entry = texts[static_cast<std::size_t>(index)];
    const std::string& text = EntryText(index);
    if (tutText) tutText->text = Shown(text, std::string::npos);
    // An entry with nothing to read still lets the player go on.
    const bool empty = text.empty();
    if (empty) engine::Log::Error("TutManager: entry " + std::to_string(index) + " has no text");
    SetNextButton(entry.shouldActivateNextButton || empty);
}

// An id of 0 means no routine, which makes repeated calls harmless. typing_ is left as it is; only
// a routine that runs to its end clears it.
void TutManager::StopTyping() {
    if (typingRoutine_) StopCoroutine(typingRoutine_);
    typingRoutine_ = 0;
}

void TutManager::TextEnded() {
    // From the last entry this gives texts.size(), which DoTutActions takes as the end.
    currentTextIndex += 1;
    DoTutActions();
}

void TutManager::DoTutActions() {
    SetGuides(false, false);
    // The entry just before the new index, not the one last shown: a jump from 1 to 4 applies the
    // flags of entry 3. At index 0 there is none, so no guide shows and the panel is not closed.
    const int previous = currentTextIndex - 1;
    if (InRange(currentTextIndex)) {
        Type(currentTextIndex);
        if (InRange(previous)) {
            const TutText& p = texts[static_cast<std::size_t>(previous)];
            SetGuides(p.leftGuide, p.rightGuide);
        }
    }
    // The new entry may already be typing when the panel closes; ShowNextText opens the panel and
    // types that entry from its start.
    if (InRange(previous) && texts[static_cast<std::size_t>(previous)].shouldCloseTutPanel) {
        SetPanel(false);
        HoldMover(false);
    }
    if (currentTextIndex == 6) SetActive(arrow, false);
    // Past the last entry nothing is left to show: the tutorial is over either way.
    if (currentTextIndex >= static_cast<int>(texts.size())) Finish();
}

// Does not advance the index: it shows the entry that currentTextIndex already names. With an
// index past the table it only hides the guides and clears the label.
void TutManager::ShowNextText() {
    SetGuides(false, false);
    if (currentTextIndex == 5) SetActive(arrow, true);
    if (tutText) tutText->text.clear();
    if (InRange(currentTextIndex)) {
        Type(currentTextIndex);
        SetPanel(true);
        HoldMover(true);
    }
    // The last entry counts as done once it is shown, so leaving the scene while reading it does
    // not bring the tutorial back. The panel stays open.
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
    // The player may move again after a reported step; only Start and ShowNextText hold the mover.
    HoldMover(false);
    DoTutActions();
}

// Saves and lifts the tutorial flag but leaves the panel alone, as ShowNextText calls this with
// the last entry still on show.
void TutManager::Complete() {
    store::Preferences::Plain().SetInt(sceneName, 1);
    isInTutorial = false;
}

void TutManager::Finish() {
    // Saved here too, so that a table whose last entry was reached by its next button (not
    // through ShowNextText) does not hold the round's clock and come back on every visit.
    if (isInTutorial) Complete();
    // The entry just left may still be typing when the end comes.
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

// A UI target gives its layout rectangle; a scene object gives the box around its enabled sprites
// as the main camera sees them. PlacePanel answers an empty result by putting the panel back home.
std::optional<engine::Rect> TutManager::TargetOnScreen(int index) const {
    if (!InRange(index)) return std::nullopt;
    const std::string& path = texts[static_cast<std::size_t>(index)].pointsAt;
    if (path.empty()) return std::nullopt;
    const engine::GameObject* target = world().Find(path);
    if (!target || !target->activeInHierarchy()) return std::nullopt;
    if (target->GetComponent<engine::RectTransform>()) return engine::UiLayout::RectOf(*target);
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    std::optional<engine::Rect> drawn;
    for (const auto* sprite : target->GetComponentsInChildren<engine::SpriteRenderer>()) {
        if (!sprite->enabled()) continue;
        const engine::Rect r = sprite->WorldBounds();
        // Two opposite corners are enough only while the camera's view is not rotated.
        const engine::Vec2 a = camera->WorldToScreen({r.x, r.y});
        const engine::Vec2 b = camera->WorldToScreen({r.x + r.width, r.y + r.height});
        const engine::Rect screen{a.x, a.y, b.x - a.x, b.y - a.y};
        drawn = drawn ? Union(*drawn, screen) : screen;
    }
    return drawn;
}

void TutManager::PlacePanel() {
    if (!tutCanvas || !tutCanvas->activeInHierarchy()) return;
    auto* rect = tutCanvas->GetComponent<engine::RectTransform>();
    if (!rect) return;
    const std::optional<engine::Rect> target = TargetOnScreen(shownIndex_);
    const engine::Vec2 now = rect->anchoredPosition;
    // Moved home just long enough to measure the home rectangle in canvas units, then put back.
    // The anchored position has another origin, so the code below converts by differences from
    // home.
    rect->anchoredPosition = panelHome_;
    const engine::Rect home = engine::UiLayout::RectOf(*tutCanvas);
    rect->anchoredPosition = now;
    if (!target) {
        rect->anchoredPosition = panelHome_;
        return;
    }
    const auto clear = [&](engine::Vec2 at, const std::vector<engine::Rect>& also) {
        const engine::Rect r{at.x, at.y, home.width, home.height};
        if (Overlap(r, *target)) return false;
        return std::none_of(also.begin(), also.end(),
                            [&](const engine::Rect& b) { return Overlap(r, b); });
    };
    // Stay while that is clear, so that the panel does not hop as the view moves.
    const engine::Vec2 standing{home.x + now.x - panelHome_.x, home.y + now.y - panelHome_.y};
    if (clear(standing, {})) return;
    // Better clear of the buttons on the screen too (pause, walk, the coin boards); if no spot
    // is, clear of the target alone.
    const std::vector<engine::Rect> buttons = ButtonsOnScreen();
    const std::vector<engine::Vec2> spots = PanelSpots(home, *target);
    // The first pass avoids the target and the buttons, the second the target alone. If both fail,
    // the panel stays where it is.
    for (const std::vector<engine::Rect>& also : {buttons, std::vector<engine::Rect>{}}) {
        for (const engine::Vec2 spot : spots) {
            if (!clear(spot, also)) continue;
            rect->anchoredPosition = {panelHome_.x + spot.x - home.x,
                                      panelHome_.y + spot.y - home.y};
            return;
        }
    }
}

// Needs tutCanvas to be set, which PlacePanel has checked. The panel's own controls are left out,
// since they move with it and would rule out spots near its present place.
std::vector<engine::Rect> TutManager::ButtonsOnScreen() const {
    std::vector<engine::Rect> rects;
    for (const engine::Selectable* button : world().FindObjectsOfType<engine::Selectable>()) {
        const engine::GameObject& o = button->gameObject();
        if (!o.activeInHierarchy() || Under(o, *tutCanvas)) continue;
        const engine::Canvas* canvas = engine::UiLayout::CanvasOf(o);
        // Only screen-space canvases count; a control on another kind of canvas does not keep the
        // panel away.
        if (!canvas || canvas->renderMode != engine::Canvas::RenderMode::ScreenSpace) continue;
        rects.push_back(engine::UiLayout::RectOf(o));
    }
    return rects;
}

void TutManager::SetGuides(bool left, bool right) {
    SetActive(smallGuidePanelLeft, left);
    SetActive(smallGuidePanelRight, right);
}

void TutManager::SetNextButton(bool on) {
    SetActive(nextButton, on);
}

void ButtonGuideArrowActivator::OnEnable() {
    // Searches rather than using the instance alone, as this may be enabled before the tutorial's
    // Awake. Finishing the tutorial does not hide the arrow; disabling this component does.
    const TutManager* t = FindTutorial();
    const engine::Scene* active = world().ActiveScene();
    if (t && active && active->name() == t->sceneName && !TutManager::IsCompleted(t->sceneName))
        Show(true);
}

void ButtonGuideArrowActivator::OnDisable() {
    Show(false);
}

void ButtonGuideArrowActivator::Show(bool on) {
    engine::GameObject* guide = buttonGuideArrow.Get();
    if (!guide) return;
    guide->SetActive(on);
    // The size check lets a guide without a second child work as a plain arrow.
    if (shouldHoldButton && guide->Children().size() > 1) guide->Children()[1]->SetActive(on);
}

void RunHint::Start() {
    SetActive(_obj, false);
}

void RunHint::Active() {
    SetActive(_obj, true);
    Invoke(kShowSeconds, [this] {
        GameEvents::EventManager* events = GameEvents::EventManager::Instance();
        // The event is recorded when the time is up, not when the hint appears. The hint hides
        // even with no manager, no event name or an event already recorded.
        if (events && !_endEvent.empty() && !events->IsExistEvent(_endEvent))
            events->AddEvent(_endEvent, false);
        SetActive(_obj, false);
    });
}
