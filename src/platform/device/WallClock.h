#pragma once

#include <cstdint>

namespace device {

// The calendar clock of the device, as opposed to the frame clock of engine::Time: what a player
// would read on their phone. Daily limits, countdowns that run while the game is closed and the
// server's time all measure against it. Everything that reads the date reads it here, so a test
// can set the date and move it across midnight or the year's end.
class WallClock {
public:
    virtual ~WallClock() = default;

    // Seconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t UtcSeconds() const = 0;
    // Local time minus UTC, in seconds, at this instant (e.g. +12600 in Tehran).
    virtual std::int32_t UtcOffsetSeconds() const = 0;

    // Seconds since 1970-01-01 00:00 of the local calendar.
    std::int64_t LocalSeconds() const { return UtcSeconds() + UtcOffsetSeconds(); }
    // The local day of the year, 1 (1 January) to 366 (31 December of a leap year).
    int LocalDayOfYear() const;

    // The installed clock; the system clock until something else is installed.
    static WallClock& Current();
    // The clock must outlive its installation; nullptr goes back to the system clock.
    static void Install(WallClock* clock);
};

// The day of the year, 1 to 366, of a count of seconds since 1970-01-01 00:00 of some calendar
// (negative counts are before it).
int DayOfYear(std::int64_t calendarSeconds);

// The count of seconds since 1970-01-01 00:00 of the given calendar date and time; the inverse
// of DayOfYear for building dates. Months and days count from 1.
std::int64_t CalendarSeconds(int year, int month, int day, int hour = 0, int minute = 0,
                             int second = 0);

// The operating system's clock and time zone.
class SystemClock : public WallClock {
public:
    std::int64_t UtcSeconds() const override;
    std::int32_t UtcOffsetSeconds() const override;
};

// A clock that stands still until it is set or advanced: tests, and automation runs that need a
// given date.
class SettableClock : public WallClock {
public:
    explicit SettableClock(std::int64_t utcSeconds = 0, std::int32_t utcOffsetSeconds = 0)
        : utc_(utcSeconds), offset_(utcOffsetSeconds) {}

    std::int64_t UtcSeconds() const override { return utc_; }
    std::int32_t UtcOffsetSeconds() const override { return offset_; }

    void Set(std::int64_t utcSeconds) { utc_ = utcSeconds; }
    void SetUtcOffset(std::int32_t utcOffsetSeconds) { offset_ = utcOffsetSeconds; }
    void Advance(std::int64_t seconds) { utc_ += seconds; }

private:
    std::int64_t utc_;
    std::int32_t offset_;
};

// Installs a clock for the lifetime of this object and puts back the one before it.
class ScopedWallClock {
public:
    explicit ScopedWallClock(WallClock& clock) : previous_(&WallClock::Current()) {
        WallClock::Install(&clock);
    }
    ~ScopedWallClock() { WallClock::Install(previous_); }
    ScopedWallClock(const ScopedWallClock&) = delete;
    ScopedWallClock& operator=(const ScopedWallClock&) = delete;

private:
    WallClock* previous_;
};

}  // namespace device
