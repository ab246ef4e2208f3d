#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"

// The hold button of the workplaces where the figure works on a place with a tool (cleaning,
// repairs): with the right tool the bar at the place fills each physics step until the work is
// done; with the wrong tool the place's error mark flashes and the press is let go. Letting go
// early leaves the work undone. Time stopping under a held button (the pause panel, the round's
// end) keeps the work where it is and silences its looping sound, which plays in real time and
// would go on under the panel; time running again with the button still held goes on with both.
class HoldWorkButton : public engine::Selectable {
public:
    float fillSpeed = 1;  // fills per second
    engine::Ref<engine::Image> fillBarImage;
    engine::Ref<engine::Image> buttonFill;
    engine::Ref<engine::GameObject> fillBarParent;
    bool isPressed = false;
    int myDialogueIndex = 4;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void Click() override {}

    void OnPointerDown();
    void OnPointerUp();

    template <class T>
    static void Describe(engine::Fields<T>& f) {
        engine::Selectable::Describe(f);
        f.Field("fillSpeed", &T::fillSpeed)
            .Field("fillBarImage", &T::fillBarImage)
            .Field("buttonFill", &T::buttonFill)
            .Field("fillBarParent", &T::fillBarParent)
            .Field("myDialogueIndex", &T::myDialogueIndex);
    }

protected:
    // The figure's side of the work.
    virtual bool HasWorker() const = 0;  // the figure is wired in
    virtual bool HasPlace() const = 0;   // a place needing work is in reach
    virtual bool HasRightTool() const = 0;
    virtual engine::Vec2 BarPosition() const = 0;
    virtual void ShowWrongTool() = 0;
    virtual void StartWork() = 0;
    virtual void Work(float seconds) = 0;  // one physics step of work on the place
    virtual void FinishWork() = 0;         // the bar is full: the place is done and paid
    virtual void StopWork() = 0;           // the hold ends, done or not
    // The work's looping sound at the place, if any.
    virtual engine::AudioSource* WorkSound() const = 0;

private:
    void EmptyBar();
    bool silenced_ = false;  // time stopped under the held button
};
