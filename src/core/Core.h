#pragma once

#include "core/BlackPage.h"
#include "core/Registered.h"
#include "core/SceneController.h"
#include "platform/engine/Ref.h"

// The core scene's persistent object: survives every scene load, sets the frame pacing and
// opens the scene that the game was started in (or the menu).
class Core : public SceneController, public Registered<Core> {
public:
    engine::Ref<BlackPage> BlackPageRefrence;

    void Awake() override;
    // Replaces the base start-up: the core scene never reports itself as loaded.
    void Start() override;
    void OnDestroy() override;

    static void Describe(engine::Fields<Core>& f) {
        SceneController::Describe(f);
        f.Field("BlackPageRefrence", &Core::BlackPageRefrence);
    }
};
