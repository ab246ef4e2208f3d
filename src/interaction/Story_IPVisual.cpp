/*
 * Runs one marker from its binding to a point until it is hidden again. Active binds and shows it;
 * Deactive starts the release, which DeactivatingAnimationEnd finishes, called by the animation or
 * by the timer in Update. While the marker is bound, Update borrows an edge arrow when it leaves
 * the camera's view and returns it when it comes back, and LateUpdate keeps it in place on the
 * canvas. Button clicks and the manager's street taps meet in OnClick, which passes them on to the
 * point.
 */
#include "interaction/Story_IPVisual.h"

#include "interaction/InteractivePoint.h"
#include "interaction/Story_IPManager.h"
#include "interaction/Story_ItemArrows.h"
#include "interaction/StreetHost.h"
#include "platform/engine/Time.h"

namespace {

// Only the first job decides; a point without jobs counts as a normal one.
bool IsGamePlay(const InteractivePoint& point) {
    return !point.Jobs.empty() &&
           point.Jobs.front().Type == InteractivePoint::JobType::GoMarketGamePlay;
}

}  // namespace

void Story_IPVisual::Awake() {
    if (Button) {
        // The handler holds a reference it can test, so a click arriving after the marker is gone
        // does nothing.
        engine::Ref<Story_IPVisual> self(this);
        Button->clicked.Add(*this, [self] {
            if (self) self->OnClick();
        });
    }
}

void Story_IPVisual::Active(engine::Vec2 pos, InteractivePoint& point) {
    const engine::Color tint = IsGamePlay(point) ? GamePlayColor : NormalColor;
    for (const auto& image : Images) {
        if (image) image->color = tint;
    }
    timer = 0;
    IsActive = true;
    // Off and on again, and the animator back at its entry state with no release pending: a
    // marker still playing its release is lent again.
    gameObject().SetActive(false);
    gameObject().SetActive(true);
    if (MyAnimator) {
        MyAnimator->ResetTrigger("Deactive");
        MyAnimator->SetBool("Open", false);
        const auto& c = MyAnimator->controller;
        // Uses the controller's entry state if it names one, otherwise the first state in its
        // list.
        MyAnimator->Play(!c.entry.empty()   ? c.entry
                         : c.states.empty() ? ""
                                            : c.states.front().name);
    }
    // Follow reads worldPosition, so that is set first. Calling it here puts the marker in place
    // at once instead of leaving it at its previous point's spot until LateUpdate.
    worldPosition = pos;
    Follow();
    MyPoint = &point;
    point.Visual = this;
    isOpen = false;
    if (Button) Button->interactable = true;
}

// MyPoint stays set after the release; IsActive being false is what stops clicks and new arrows
// from here on. The timer restarts so that Update measures the time since this call.
void Story_IPVisual::Deactive() {
    timer = 0;
    IsActive = false;
    GiveBackArrow();
    if (MyAnimator) MyAnimator->SetTrigger("Deactive");
}

void Story_IPVisual::DeactivatingAnimationEnd() {
    gameObject().SetActive(false);
}

// An open marker takes no clicks: the button is switched off, and isOpen makes OnClick refuse the
// street taps that bypass the button.
void Story_IPVisual::SetOpen(bool open) {
    isOpen = open;
    if (Button) Button->interactable = !open;
    if (MyAnimator) MyAnimator->SetBool("Open", open);
}

void Story_IPVisual::OnClick() {
    Story_IPManager* manager = Story_IPManager::Instance();
    if (!manager || !manager->CanClick() || isOpen || !IsActive || !MyPoint) return;
    MyPoint->OnClick();
}

void Story_IPVisual::GiveBackArrow() {
    if (!_arrow) {
        _arrow = nullptr;
        return;
    }
    if (Story_ItemArrows* arrows = Story_ItemArrows::Instance()) arrows->ReleaseArrow(*_arrow);
    _arrow = nullptr;
}

void Story_IPVisual::Update() {
    if (!IsActive) {
        timer += engine::Time::deltaTime();
        // The sum has to exceed the limit: with frames of 0.5 seconds it is exactly 2.0 after
        // four, and the fifth hides the marker.
        if (timer > kDeactivateFallback) DeactivatingAnimationEnd();
        return;
    }
    StreetHost* host = StreetHost::Instance();
    if (!host || !MyPoint) return;
    if (host->IsInCamera(worldPosition)) {
        GiveBackArrow();
        return;
    }
    // One arrow is kept for as long as the marker is out of view. If the pool had none to lend,
    // _arrow is still empty and the next frame asks again.
    if (_arrow) return;
    Story_ItemArrows* arrows = Story_ItemArrows::Instance();
    if (!arrows) return;
    if (Story_ItemArrow* arrow = arrows->GetArrow()) {
        _arrow = arrow;
        // The arrow points at the marker's place in the street, which is its point's.
        arrow->Active(MyPoint->gameObject(), IsGamePlay(*MyPoint));
    }
}

void Story_IPVisual::LateUpdate() {
    Follow();
}

void Story_IPVisual::Follow() {
    StreetHost* host = StreetHost::Instance();
    if (MyRect && host) MyRect->anchoredPosition = host->WorldToCanvas(worldPosition);
}

void Story_IPVisual::Describe(engine::Fields<Story_IPVisual>& f) {
    f.Field("MyRect", &Story_IPVisual::MyRect)
        .Field("Button", &Story_IPVisual::Button)
        .Field("MyAnimator", &Story_IPVisual::MyAnimator)
        .Field("NormalColor", &Story_IPVisual::NormalColor)
        .Field("GamePlayColor", &Story_IPVisual::GamePlayColor)
        .Field("Images", &Story_IPVisual::Images)
        .Action("OnClick", &Story_IPVisual::OnClick)
        .Action("DeactivatingAnimationEnd", &Story_IPVisual::DeactivatingAnimationEnd)
        .Action("SetOpen", &Story_IPVisual::SetOpen);
}
