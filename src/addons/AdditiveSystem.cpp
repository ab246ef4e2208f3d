#include "addons/AdditiveSystem.h"

#include "core/Scenes.h"
#include "interaction/StreetHost.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

void AdditiveSystem::Awake() {
    Register(*this);
}

void AdditiveSystem::OnDestroy() {
    Unregister(*this);
}

void AdditiveSystem::Show(const std::string& sceneName, const std::string& endTextLoading,
                          std::function<void(bool)> onEnd) {
    if (IsShowing) return;
    if (onEnd) _onEnd = std::move(onEnd);
    _endTextLoading = endTextLoading;
    IsShowing = true;
    visitScene_ = sceneName;
    CurrentObject = nullptr;
    pendingScene_ = sceneName;
    pendingFrames_ = 0;
    Scenes::LoadAdditive(sceneName);
    if (StreetHost* host = StreetHost::Instance()) host->HideBlackLoading(nullptr);
}

void AdditiveSystem::Update() {
    if (pendingScene_.empty()) return;
    if (CurrentObject || world().GetScene(pendingScene_)) {
        pendingScene_.clear();
        return;
    }
    if (++pendingFrames_ < kLoadFrames) return;
    // Nothing came up (the loader has logged why): give the street back instead of leaving
    // the player on a blank screen.
    engine::Log::Info("AdditiveSystem: the scene \"" + pendingScene_ +
                      "\" could not be shown; back to the street");
    pendingScene_.clear();
    Finish(false);
}

void AdditiveSystem::AdditivieBaseLoaded(AdditiveBase& ab) {
    CurrentObject = &ab;
}

void AdditiveSystem::Hide(AdditiveBase& so, bool isDone) {
    // A visit ends once: a second request (a leave button after the script's own end) is void.
    if (!IsShowing || (CurrentObject && CurrentObject != &so) || closing_) return;
    closing_ = true;
    engine::Ref<AdditiveSystem> self(this);
    engine::Ref<AdditiveBase> visit(&so);
    auto close = [self, visit, isDone] {
        if (!self) return;
        self->CloseVisit(visit.Get());
        self->Finish(isDone);
    };
    StreetHost* host = StreetHost::Instance();
    if (!host) {
        close();
        return;
    }
    host->ShowBlackLoading(_endTextLoading, close);
}

void AdditiveSystem::CloseVisit(AdditiveBase* visit) {
    if (!visit) return;
    engine::GameObject& root = visit->RootObject();
    const engine::Scene* scene = root.scene();
    // The visit's whole scene goes, not only its root: an emptied scene left loaded would keep
    // the name, and the next visit of the same scene would find it, not its own objects.
    if (scene && scene->name() == visitScene_)
        world().UnloadScene(visitScene_);
    else
        world().Destroy(root);
}

void AdditiveSystem::Finish(bool isDone) {
    IsShowing = false;
    closing_ = false;
    CurrentObject = nullptr;
    // Moved out and the state reset before the call, so the callback can start another visit with
    // Show.
    auto end = std::move(_onEnd);
    _onEnd = nullptr;
    if (end) end(isDone);
}

void AdditiveSystem::KillAllAdditives() {
    if (!IsShowing) return;
    CloseVisit(CurrentObject.Get());
    CurrentObject = nullptr;
    pendingScene_.clear();
    IsShowing = false;
    closing_ = false;
}
