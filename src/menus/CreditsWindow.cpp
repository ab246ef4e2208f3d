/*
 * Moves the credits column up a little each frame and puts it back at startY once it reaches endY,
 * with isDragging, set and cleared from the polled pointer, deciding whether a frame moves
 * anything.
 */
#include "menus/CreditsWindow.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

void CreditsWindow::Start() {
    // If _obj is this component's own object it is left alone, since hiding it would switch the
    // component off too.
    if (_obj && _obj.Get() != &gameObject()) _obj->SetActive(false);
}

void CreditsWindow::OnEnable() {
    if (contentTransform) contentTransform->anchoredPosition = {0, startY};
}

void CreditsWindow::Activate() {
    if (_obj) _obj->SetActive(true);
    if (contentTransform) contentTransform->anchoredPosition = {0, startY};
    isDragging = false;
}

void CreditsWindow::Deactivate() {
    if (_obj) _obj->SetActive(false);
}

void CreditsWindow::Update() {
    if (!_obj || !_obj->activeInHierarchy() || !contentTransform) return;
    // A held pointer is the player reading a line: the scroll waits for its release.
    if (engine::Input::pointerDown()) DragStarted();
    // Checked after the press, so a press and release within one frame leaves no drag behind.
    if (!engine::Input::pointerHeld()) DragEnded();
    if (isDragging) return;
    engine::Vec2& at = contentTransform->anchoredPosition;
    // Unscaled time keeps the names moving whatever the game's time scale is. With the defaults,
    // the 2100 units from -700 to 1400 take about 23 seconds.
    at.y += speed * engine::Time::unscaledDeltaTime();
    if (at.y >= endY) at = {0, startY};
}
