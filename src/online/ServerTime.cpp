/*
 * Answers time requests from a cached pair, serverTime and the device time syncTime at which it
 * arrived, while that pair is under an hour old. Otherwise FetchUctTime asks the time service and
 * falls back to the backend's script through AskBackend; without an online connection it gives the
 * device's local time. Times from either server source are milliseconds since 1970, shifted by
 * kIranOffset.
 */
#include "online/ServerTime.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "online/ServerSystem.h"
#include "platform/device/WallClock.h"
#include "platform/net/HttpClient.h"
#include "platform/services/GameBackend.h"

namespace {

// The caller must bound ms first, since casting a double outside the int64 range is undefined.
DateTime FromMilliseconds(double ms) {
    return DateTime(std::chrono::milliseconds(static_cast<std::int64_t>(ms))) +
           ServerTime::kIranOffset;
}

}  // namespace

DateTime ServerTime::DeviceNow() {
    return DateTime(std::chrono::seconds(device::WallClock::Current().LocalSeconds()));
}

// The whole body must be one integer: a trailing newline, a leading space or an overflow fails and
// leaves out unchanged.
bool ServerTime::ParseMilliseconds(const std::string& body, DateTime& out) {
    std::int64_t ms = 0;
    const char* end = body.data() + body.size();
    const auto [ptr, ec] = std::from_chars(body.data(), end, ms);
    if (ec != std::errc() || ptr != end || body.empty()) return false;
    out = DateTime(std::chrono::milliseconds(ms)) + kIranOffset;
    return true;
}

std::string ServerTime::Format(DateTime time) {
    const auto days = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day ymd{days};
    // The floor to days keeps the time of day non-negative before 1970: one second before the
    // epoch prints as 1969-12-31 23:59:59.
    const std::chrono::hh_mm_ss hms{std::chrono::floor<std::chrono::seconds>(time - days)};
    // Room for any value the fields' types can hold, so no form is ever cut short.
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:%02ld",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<long>(hms.hours().count()),
                  static_cast<long>(hms.minutes().count()),
                  static_cast<long>(hms.seconds().count()));
    return text;
}

void ServerTime::GetTime(std::function<void(DateTime)> result,
                         std::function<void(const std::string&)> Error) {
    const auto elapsed = DeviceNow() - syncTime;
    if (elapsed < std::chrono::hours(1)) {
        // If the device read 10:00 when the server said 10:05, a call at device time 10:20 gets
        // 10:25.
        result(serverTime + elapsed);
        return;
    }
    FetchUctTime(
        [this, result](DateTime time) {
            // Read when the answer arrives, not when it was requested, so that elapsed starts at
            // the moment serverTime is stored.
            syncTime = DeviceNow();
            serverTime = time;
            result(time);
        },
        Error);
}

void ServerTime::FetchUctTime(std::function<void(DateTime)> onDone,
                              std::function<void(const std::string&)> onError) {
    ServerSystem* server = ServerSystem::Instance();
    services::GameBackend* backend = services::GameBackend::Current();
    if (!server || server->CurrentState != ServerSystem::State::Online || !backend) {
        onDone(DeviceNow());
        return;
    }
    net::HttpRequest request;
    request.url = net::ResolveUrl(backend->BaseUrl() + "/", TimeServiceUrl);
    // A signed 64-bit integer needs at most 20 characters, so 64 bytes hold any valid reply.
    request.maxBytes = 64;
    request.timeoutMs = 5000;
    net::Http::Send(*this, std::move(request), [this, onDone, onError](const net::HttpResponse& r) {
        DateTime time;
        // A failed request and an unreadable body both lead to the second source; onError is left
        // for AskBackend to call.
        if (r.Ok() && ParseMilliseconds(r.body, time)) return onDone(time);
        AskBackend(onDone, onError);
    });
}

void ServerTime::AskBackend(std::function<void(DateTime)> onDone,
                            std::function<void(const std::string&)> onError) {
    services::GameBackend* backend = services::GameBackend::Current();
    if (!backend) return onError("Playfab Unknown Error");
    backend->ExecuteCloudScript(
        *this, "getUTC", nlohmann::json::object(),
        [onDone, onError](const nlohmann::json& result) {
            if (!result.is_object() || !result.contains("messageValue")) {
                return onError("Playfab Unknown Error");
            }
            const auto& value = result["messageValue"];
            // A JSON string and a bare number both become plain text here, so one parse serves
            // both.
            const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
            char* end = nullptr;
            const double ms = std::strtod(text.c_str(), &end);
            // strtod stops at the first character it can't use, so "12ab" is refused; it also
            // accepts "inf" and "nan", hence the finite test.
            const bool whole = !text.empty() && end == text.c_str() + text.size();
            // Beyond about 290 million years either way there is no date to give.
            if (!whole || !std::isfinite(ms) || std::fabs(ms) > 9.0e18) {
                return onError("Playfab Unknown Error");
            }
            onDone(FromMilliseconds(ms));
        },
        onError);
}
