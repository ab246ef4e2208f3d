#pragma once

#include "core/GameSettings.h"
#include "core/Registered.h"
#include "platform/engine/Component.h"

// Links and amounts that other parts read from the core object: the game's page and rating
// page in each market and the free-coin rewards. Taken from the build's settings when the
// component is created.
class NecessaryInfo : public engine::Component,
                      public NecessaryValues,
                      public Registered<NecessaryInfo> {
public:
    void Awake() override;
    void OnDestroy() override;
};
