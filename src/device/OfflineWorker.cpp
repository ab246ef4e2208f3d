/*
 * Works out what the worker earned while the game was away and keeps the time from which the next
 * absence counts. Start compares the clock with the recorded minute and fills `coin`; Update
 * records the time only while `coin` is 0. Collecting or changing the worker must both record a
 * new time and call Paid, or the same minutes could be counted again.
 */
#include "device/OfflineWorker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/SavedKeys.h"
#include "core/UserData.h"
#include "platform/device/WallClock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace {

// Seconds from 0001-01-01 00:00 to 1970-01-01 00:00 in the proleptic Gregorian calendar.
constexpr std::int64_t kSecondsBefore1970 = 62135596800;

// An index outside the list reads as 0, so a worker without a rate or a cap earns nothing.
std::int32_t Entry(const std::vector<std::int32_t>& values, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= values.size()) return 0;
    return values[static_cast<std::size_t>(index)];
}

}  // namespace

void OfflineWorker::Awake() {
    Register(*this);
}

void OfflineWorker::OnDestroy() {
    Unregister(*this);
}

void OfflineWorker::Start() {
    // Widened to 64 bits before `fakeMinutes` is added, so the sum cannot overflow.
    const std::int64_t away =
        static_cast<std::int64_t>(GetNowTime_InMinutes()) + fakeMinutes - LastTimeInGame();
    engine::Log::Info("TimeOut: " + std::to_string(away));
    coin = Earnings(away, GetInComeInHour(), GetMaxInCome());
    engine::Log::Info("Coin: " + std::to_string(coin));
    lastTimeSave = engine::Time::realtimeSinceStartup();
}

void OfflineWorker::Update() {
    // Recording now would overwrite the start of the absence, and uncollected earnings would be
    // gone at the next start.
    if (coin > 0) return;
    const double now = engine::Time::realtimeSinceStartup();
    if (now - lastTimeSave <= SaveTimeStep) return;
    lastTimeSave = now;
    SetLastTimeInGame(GetNowTime_InMinutes());
}

// At 60 an hour, 10 minutes earn 10 coins, but 9 minutes earn 9 / 2 = 4.5, rounded to the even 4.
// The cap is applied after the rounding, and a negative rate or cap ends as 0.
std::int32_t OfflineWorker::Earnings(std::int64_t minutesAway, std::int32_t perHour,
                                     std::int32_t cap) {
    if (minutesAway <= 0) return 0;
    double earned = static_cast<double>(perHour) / 60.0 * static_cast<double>(minutesAway);
    if (minutesAway <= 9) earned /= 2;
    // Half to even, as the rounding of the earnings has always been.
    const double rounded = std::nearbyint(earned);
    const double capped = std::min(rounded, static_cast<double>(cap));
    return static_cast<std::int32_t>(std::max(capped, 0.0));
}

std::int32_t OfflineWorker::WorkerIndex() {
    return UserData::GetInt(SavedKeys::OWLs_WorkerIndex, 0);
}

bool OfflineWorker::SetWorkerIndex(std::int32_t index) {
    return UserData::SetInt(SavedKeys::OWLs_WorkerIndex, index);
}

std::int32_t OfflineWorker::LastTimeInGame() {
    return UserData::GetInt(SavedKeys::OWLs, 0);
}

bool OfflineWorker::SetLastTimeInGame(std::int32_t minutes) {
    return UserData::SetInt(SavedKeys::OWLs, minutes);
}

std::int32_t OfflineWorker::GetInComeInHour() const {
    return Entry(InComeInHour, WorkerIndex());
}

std::int32_t OfflineWorker::GetMaxInCome() const {
    return Entry(MaxInCome, WorkerIndex());
}

void OfflineWorker::ResetCoin() {
    SetLastTimeInGame(GetNowTime_InMinutes());
    Paid();
}

// Writes nothing to the store: the caller has to have recorded the time already. Resetting
// `lastTimeSave` makes Update wait a full SaveTimeStep before it records again.
void OfflineWorker::Paid() {
    coin = 0;
    lastTimeSave = engine::Time::realtimeSinceStartup();
}

void OfflineWorker::OnSuccesfullBuy(std::int32_t index) {
    UserData::Batch change;
    change.SetInt(SavedKeys::OWLs_WorkerIndex, index)
        .SetInt(SavedKeys::OWLs, GetNowTime_InMinutes());
    // If the store keeps neither value, the running worker keeps his waiting coins too, so memory
    // and store still agree.
    if (!change.Commit()) return;
    if (OfflineWorker* worker = Instance()) worker->Paid();
}

std::int32_t OfflineWorker::GetNowTime_InMinutes() {
    const std::int64_t seconds = device::WallClock::Current().LocalSeconds() + kSecondsBefore1970;
    // Local midnight on 1 January 1970 gives 62135596800 / 60 = 1035593280, which fits 32 bits;
    // the clamp holds extreme clock settings within 0 and INT32_MAX.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds / 60, 0, INT32_MAX));
}
