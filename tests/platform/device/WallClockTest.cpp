/*
 * Checks how a count of UTC seconds becomes a day of the year, and how the clock handed out as
 * current can be swapped. CalendarSeconds turns calendar dates into the inputs, DayOfYear is
 * checked against them directly, and a settable clock then adds an offset so that the local day
 * can differ from the UTC one.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/device/WallClock.h"

namespace {

using device::CalendarSeconds;
using device::DayOfYear;

TEST(WallClockTest, DayOfYearFollowsTheCalendar) {
    struct Case {
        std::int64_t seconds;
        int day;
    };
    // The second before 1970 needs rounding down: -1 / 86400 truncates to day 0, which would give
    // 1 and not 365. For 1 March, 31 + 29 + 1 = 61 in a leap year and 60 otherwise.
    const Case cases[] = {
        {0, 1},     // 1970-01-01
        {-1, 365},  // 1969-12-31 23:59:59
        {CalendarSeconds(2027, 1, 1), 1},
        {CalendarSeconds(2026, 12, 31, 23, 59, 59), 365},
        {CalendarSeconds(2024, 12, 31, 12), 366},  // leap year
        {CalendarSeconds(2024, 3, 1), 61},
        {CalendarSeconds(2023, 3, 1), 60},
        {CalendarSeconds(2000, 12, 31), 366},  // divisible by 400: leap
        {CalendarSeconds(2100, 3, 1), 60},     // divisible by 100: not leap
        {CalendarSeconds(1900, 12, 31, 23), 365},
    };
    for (const Case& c : cases) EXPECT_EQ(DayOfYear(c.seconds), c.day) << c.seconds;
}

TEST(WallClockTest, LocalDayTurnsAtLocalMidnight) {
    // 2026-12-31 21:00 UTC is already 2027-01-01 in Tehran (+3:30) but not in New York (-5:00).
    device::SettableClock clock(CalendarSeconds(2026, 12, 31, 21), 12600);
    EXPECT_EQ(clock.LocalDayOfYear(), 1);
    clock.SetUtcOffset(-5 * 3600);
    EXPECT_EQ(clock.LocalDayOfYear(), 365);
    // 21:00 UTC is 16:00 at -5:00, so eight hours less a second stops just short of midnight.
    clock.Advance(8 * 3600 - 1);  // 23:59:59 in New York
    EXPECT_EQ(clock.LocalDayOfYear(), 365);
    clock.Advance(1);
    EXPECT_EQ(clock.LocalDayOfYear(), 1);
}

TEST(WallClockTest, InstalledClockIsCurrentUntilPutBack) {
    device::WallClock& system = device::WallClock::Current();
    device::SettableClock clock(CalendarSeconds(2027, 6, 1));
    {
        device::ScopedWallClock scoped(clock);
        EXPECT_EQ(device::WallClock::Current().UtcSeconds(), CalendarSeconds(2027, 6, 1));
    }
    // Compares addresses, so an equal but different clock would not pass.
    EXPECT_EQ(&device::WallClock::Current(), &system);
}

TEST(WallClockTest, SystemClockDayAgreesWithItsOffset) {
    device::SystemClock clock;
    EXPECT_GT(clock.UtcSeconds(), CalendarSeconds(2020, 1, 1));
    EXPECT_LT(clock.UtcOffsetSeconds(), 15 * 3600);
    EXPECT_GT(clock.UtcOffsetSeconds(), -13 * 3600);
    const int day = clock.LocalDayOfYear();
    EXPECT_TRUE(day >= 1 && day <= 366);
}

}  // namespace
