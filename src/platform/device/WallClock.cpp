/*
 * Turns counts of seconds into calendar days and back, and supplies the clock the rest of the game
 * reads. WallClock::Current returns the installed clock or a shared SystemClock; LocalDayOfYear
 * adds that clock's offset to UTC before asking for the day. The date arithmetic uses whole
 * numbers only and starts its years on 1 March, which puts the leap day last.
 */
#include "platform/device/WallClock.h"

#include <chrono>
#include <ctime>

namespace device {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // Plain division rounds towards zero, which would put the second before 1970 in day 0. Here -1
    // / 86400 gives 0 with a remainder of -1, the signs differ, and the result becomes -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1970-01-01 of a civil date (the proleptic Gregorian calendar, eras of 400 years).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // January and February count as the end of the year before.
    y -= m <= 2;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // Day of the March-based year, from 0: 1 March gives 0 and 1 January gives 1532 / 5 = 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1 January 1970, y is 1969, era 4 and yoe 369, so doe is 135080; 4 * 146097 + 135080 -
    // 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The civil year of a count of days since 1970-01-01.
std::int64_t YearFromDays(std::int64_t days) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days gathered so far, so that dividing by 365 gives the year within the
    // era.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the civil year they belong to, undoing the shift in
    // DaysFromCivil.
    return yoe + era * 400 + (month <= 2);
}

SystemClock& SystemInstance() {
    static SystemClock clock;
    return clock;
}

WallClock*& Installed() {
    static WallClock* clock = nullptr;
    return clock;
}

}  // namespace

int DayOfYear(std::int64_t calendarSeconds) {
    const std::int64_t days = FloorDiv(calendarSeconds, kSecondsPerDay);
    const std::int64_t year = YearFromDays(days);
    // Second -1 is day -1 and 1969 began on day -365, so the result is 365.
    return static_cast<int>(days - DaysFromCivil(year, 1, 1)) + 1;
}

std::int64_t CalendarSeconds(int year, int month, int day, int hour, int minute, int second) {
    return DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

int WallClock::LocalDayOfYear() const {
    return DayOfYear(LocalSeconds());
}

WallClock& WallClock::Current() {
    WallClock* clock = Installed();
    return clock ? *clock : SystemInstance();
}

void WallClock::Install(WallClock* clock) {
    Installed() = clock;
}

std::int64_t SystemClock::UtcSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::int32_t SystemClock::UtcOffsetSeconds() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    std::tm utc{};
    if (!localtime_r(&now, &local) || !gmtime_r(&now, &utc)) return 0;
    // Both broken-down times read as if they were the same zone; their difference is the offset.
    const std::int64_t l = CalendarSeconds(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                           local.tm_hour, local.tm_min, local.tm_sec);
    const std::int64_t u = CalendarSeconds(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                                           utc.tm_hour, utc.tm_min, utc.tm_sec);
    // Whole dates are compared, so the offset holds when the two are on different days: 01:00
    // against 21:30 the day before gives 12600.
    return static_cast<std::int32_t>(l - u);
}

}  // namespace device
