#pragma once

#include "core/GameSettings.h"
#include "platform/engine/Component.h"

// Links and amounts that other parts read from the core object: the game's page and rating
// page in each market and the free-coin rewards. Taken from the build's settings when the
// component is created.
class NecessaryInfo : public engine::Component, public NecessaryValues {
public:
    static NecessaryInfo* Instance() { return _refrence; }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline NecessaryInfo* _refrence = nullptr;
};
