#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

// A calendar date and time of day with no time zone attached, in milliseconds from
// 1970-01-01 00:00.
using DateTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::milliseconds>;

// The trusted current time: the web host's time service, else the backend's "getUTC" function,
// kept for an hour and carried forward by the device clock meanwhile. Answers are Iran's
// standard time, UTC + 3:30, with no daylight saving.
class ServerTime : public engine::Component {
public:
    // Year 1, January 1, 00:00: nothing taken yet.
    static constexpr DateTime kMinDate{std::chrono::milliseconds(-62135596800000LL)};
    static constexpr std::chrono::milliseconds kIranOffset{12600 * 1000LL};

    DateTime serverTime = kMinDate;
    DateTime syncTime = kMinDate;
    // The web host's time service; relative to the backend's address, or absolute.
    std::string TimeServiceUrl = "/_webservices/currenttime.php";

    // From the cache when it is under an hour old, otherwise fresh; exactly one callback runs.
    void GetTime(std::function<void(DateTime)> result,
                 std::function<void(const std::string&)> Error);
    // One fresh answer, without the cache. Offline, the device clock answers at once.
    void FetchUctTime(std::function<void(DateTime)> onDone,
                      std::function<void(const std::string&)> onError);

    // The device clock's local time (device::WallClock, which tests set).
    static DateTime DeviceNow();

    // "1700000000000" -> that instant in Iran's time; false for anything but a whole signed
    // 64-bit decimal number.
    static bool ParseMilliseconds(const std::string& body, DateTime& out);
    // "YYYY-MM-DD HH:MM:SS".
    static std::string Format(DateTime time);

    static void Describe(engine::Fields<ServerTime>& f) {
        f.Field("TimeServiceUrl", &ServerTime::TimeServiceUrl);
    }

private:
    void AskBackend(std::function<void(DateTime)> onDone,
                    std::function<void(const std::string&)> onError);
};
