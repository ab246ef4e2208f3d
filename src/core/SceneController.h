#pragma once

#include "core/SceneEnum.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

// Base of every scene's controller. At its start it brings the core objects up when they are
// missing (the scene records itself and the core scene loads it again), otherwise reports its
// scene as loaded and lifts the black page.
class SceneController : public engine::Component {
public:
    SceneEnum MyScene = SceneEnum::Core;
    bool ManualBlackPageHiding = false;

    // The base start-up; derived controllers call it first and go on only when
    // CoreObjectsPresent() holds.
    void Start() override;
    virtual void HideBlackPage();

    static bool CoreObjectsPresent();

    template <class S>
    static void Describe(engine::Fields<S>& f) {
        f.Field("MyScene", &SceneController::MyScene)
            .Field("ManualBlackPageHiding", &SceneController::ManualBlackPageHiding);
    }
};
