/*
 * Registers the core object while it lives, and makes it persistent before the first scene load
 * could destroy it.
 */
#include "core/Core.h"

#include "core/Scenes.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

void Core::Awake() {
    Register(*this);
}

void Core::Start() {
    world().DontDestroyOnLoad(gameObject());
    engine::Time::SetVSyncCount(0);
    engine::Time::SetTargetFrameRate(30);
    Scenes::LoadStartScene();
}

void Core::OnDestroy() {
    Unregister(*this);
}
