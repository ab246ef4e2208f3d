#pragma once

#include <cstdint>
#include <vector>

#include "core/Registered.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

// The player's worker, who earns coins while the game is closed. When the component starts it
// works out what was earned since the time was last recorded: the current worker's hourly
// rate for the minutes away (halved for a short absence of 9 minutes or less, rounded half to
// even), up to the worker's cap. While earnings wait to be collected the time is not
// recorded, so the absence keeps counting; otherwise it is recorded every SaveTimeStep
// seconds. The clock is the device's local wall clock in whole minutes since 1 January of
// year 1. A clock set back (the recorded minute lies ahead) earns nothing.
class OfflineWorker : public engine::Component, public Registered<OfflineWorker> {
public:
    std::vector<std::int32_t> InComeInHour;
    std::vector<std::int32_t> MaxInCome;
    std::int32_t fakeMinutes = 0;
    float SaveTimeStep = 120;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    std::int32_t Coin() const { return coin; }
    bool IsCoinAvailble() const { return coin > 0; }

    static std::int32_t WorkerIndex();
    static bool SetWorkerIndex(std::int32_t index);
    static std::int32_t LastTimeInGame();
    static bool SetLastTimeInGame(std::int32_t minutes);

    // The rate and the cap of the current worker; 0 for a worker that has none.
    std::int32_t GetInComeInHour() const;
    std::int32_t GetMaxInCome() const;

    // The earnings are taken: counting starts again from now.
    void ResetCoin();
    // The time recording that ResetCoin makes, for a caller that keeps it in one transaction
    // with the payment; `Paid` then clears the waiting earnings.
    void Paid();
    // A gift's new worker: it becomes current and counting starts again, whether or not a
    // worker component is running.
    static void OnSuccesfullBuy(std::int32_t index);

    // The wall clock in whole minutes since 0001-01-01 00:00, local time.
    static std::int32_t GetNowTime_InMinutes();

    // The earnings for `minutesAway` at `perHour` coins an hour with a cap of `cap`.
    static std::int32_t Earnings(std::int64_t minutesAway, std::int32_t perHour, std::int32_t cap);

    static void Describe(engine::Fields<OfflineWorker>& f) {
        f.Field("InComeInHour", &OfflineWorker::InComeInHour)
            .Field("MaxInCome", &OfflineWorker::MaxInCome)
            .Field("fakeMinutes", &OfflineWorker::fakeMinutes)
            .Field("SaveTimeStep", &OfflineWorker::SaveTimeStep);
    }

private:
    double lastTimeSave = 0;
    std::int32_t coin = 0;
};
