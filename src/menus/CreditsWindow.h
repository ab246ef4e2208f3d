#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/RectTransform.h"

// The credits: a column of names that scrolls up and starts again at the bottom, for as long as
// the window is open. Holding the pointer on it stops the scroll while it is held.
class CreditsWindow : public engine::Component {
public:
    engine::Ref<engine::GameObject> _obj;
    engine::Ref<engine::RectTransform> contentTransform;
    float startY = -700;  // canvas units
    float endY = 1400;
    float speed = 90;  // canvas units per second
    bool isDragging = false;

    void Start() override;
    void OnEnable() override;
    void Update() override;

    void Activate();
    void Deactivate();
    void DragStarted() { isDragging = true; }
    void DragEnded() { isDragging = false; }

    static void Describe(engine::Fields<CreditsWindow>& f) {
        f.Field("_obj", &CreditsWindow::_obj)
            .Field("contentTransform", &CreditsWindow::contentTransform)
            .Field("startY", &CreditsWindow::startY)
            .Field("endY", &CreditsWindow::endY)
            .Field("speed", &CreditsWindow::speed)
            .Action("Activate", &CreditsWindow::Activate)
            .Action("Deactivate", &CreditsWindow::Deactivate)
            .Action("DragStarted", &CreditsWindow::DragStarted)
            .Action("DragEnded", &CreditsWindow::DragEnded);
    }
};
