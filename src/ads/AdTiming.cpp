/*
 * Keeps a per-day ad count in UserData and compares it with LimitCount. CanPlay brings the day up
 * to date first, while AdPlayed adds to whichever day is saved.
 */
#include "ads/AdTiming.h"

#include "core/SavedKeys.h"
#include "core/UserData.h"
#include "platform/device/WallClock.h"

void AdTiming::Awake() {
    Register(*this);
}

void AdTiming::Start() {
    Refresh();
}

void AdTiming::OnDestroy() {
    Unregister(*this);
}

void AdTiming::Refresh() {
    const int today = device::WallClock::Current().LocalDayOfYear();
    if (today == LastDay()) return;
    // Day and count go into one batch, so the new day is committed together with its zero count.
    UserData::Batch()
        .SetInt(SavedKeys::Ad_AdLastDay, today)
        .SetInt(SavedKeys::Ad_AdCount, 0)
        .Commit();
}

bool AdTiming::CanPlay() {
    Refresh();
    return AdCount() < LimitCount;
}

void AdTiming::AdPlayed() {
    UserData::SetInt(SavedKeys::Ad_AdCount, AdCount() + 1);
}

std::int32_t AdTiming::AdCount() const {
    return UserData::GetInt(SavedKeys::Ad_AdCount, 0);
}

std::int32_t AdTiming::LastDay() const {
    return UserData::GetInt(SavedKeys::Ad_AdLastDay, 0);
}
