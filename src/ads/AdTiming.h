#pragma once

#include <cstdint>

#include "core/Registered.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

// The daily limit of ads: a count of the ads watched today, started again on the first request
// of a new local day (only the day of the year is compared, so the count also starts again at
// the turn of the year). Count and day are saved per profile.
class AdTiming : public engine::Component, public Registered<AdTiming> {
public:
    std::int32_t LimitCount = 10;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Starts the count again when the day differs from the saved one.
    void Refresh();
    bool CanPlay();
    void AdPlayed();

    std::int32_t AdCount() const;
    std::int32_t LastDay() const;

    static void Describe(engine::Fields<AdTiming>& f) {
        f.Field("LimitCount", &AdTiming::LimitCount);
    }
};
