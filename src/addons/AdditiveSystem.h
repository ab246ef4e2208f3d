#pragma once

#include <functional>
#include <string>

#include "addons/AdditiveBase.h"
#include "core/Registered.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflect.h"

// Opens and closes the visits of scenes loaded over the street, behind the street's loading
// overlay. One visit at a time.
class AdditiveSystem : public engine::Component, public Registered<AdditiveSystem> {
public:
    // Frames a requested scene may take to come up before the visit counts as failed.
    static constexpr int kLoadFrames = 3;

    engine::Ref<AdditiveBase> CurrentObject;
    std::function<void(bool)> _onEnd;
    std::string _endTextLoading;
    bool IsShowing = false;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The street's overlay must already cover the screen.
    void Show(const std::string& sceneName, const std::string& endTextLoading,
              std::function<void(bool)> onEnd);
    void Hide(AdditiveBase& so, bool isDone);
    void AdditivieBaseLoaded(AdditiveBase& ab);
    void KillAllAdditives();

    static void Describe(engine::Fields<AdditiveSystem>& f) {
        f.Action("KillAllAdditives", &AdditiveSystem::KillAllAdditives).Order(-50);
    }

private:
    void Finish(bool isDone);
    void CloseVisit(AdditiveBase* visit);

    std::string visitScene_;  // the scene of the current or last visit
    std::string pendingScene_;
    int pendingFrames_ = 0;
    bool closing_ = false;  // Hide has asked for the overlay
};
