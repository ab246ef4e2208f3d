/*
 * Sends the requests of the game's backend over HTTP and turns each reply into a call of either
 * `ok` or `error`. The public calls choose a path and a JSON body, then go through Call, which
 * adds the headers and sorts the outcome into transport error, server error, unreadable JSON or
 * parsed value. A login stores the session token that later calls carry in a header. The title id
 * goes into the application header unless a call brings its own, so it has to be set before those
 * calls are made.
 */
#include "platform/services/GameBackend.h"

#include <utility>

#include "platform/net/HttpClient.h"

namespace services {

namespace {

// Not owned: whoever installs a backend keeps it alive, or installs nullptr before destroying it.
GameBackend* current = nullptr;

// Bounds on what ToStringMap keeps from a reply; kMaxValue is in bytes and holds for keys as well
// as values.
constexpr std::size_t kMaxEntries = 256;
constexpr std::size_t kMaxValue = 4096;
// The server's codes for a row stored before under the same id, and for a row refused for its
// content: neither is helped by sending it again.
constexpr int kDuplicateValue = 137;
constexpr int kValidationError = 142;

}  // namespace

// Trailing slashes are dropped because Call appends "/parse": "host" and "host//" both give
// "host/parse". The empty check comes first since back() on an empty string is undefined.
GameBackend::GameBackend(std::string baseUrl) : base_(std::move(baseUrl)) {
    while (!base_.empty() && base_.back() == '/') base_.pop_back();
}

GameBackend* GameBackend::Current() {
    return current;
}

void GameBackend::Install(GameBackend* backend) {
    current = backend;
}

// For example {"a":"x","b":3,"c":true,"d":[1]} gives a="x", b="3" and c="true", while d is
// skipped. Anything but an object gives an empty map, not an error.
StringMap ToStringMap(const nlohmann::json& object) {
    StringMap out;
    if (!object.is_object()) return out;
    for (const auto& [key, value] : object.items()) {
        // Only kept entries count towards the limit; skipped ones use none of it.
        if (out.size() >= kMaxEntries) break;
        std::string text;
        if (value.is_string()) {
            text = value.get<std::string>();
        } else if (value.is_number() || value.is_boolean()) {
            text = value.dump();
        } else {
            continue;
        }
        // An overlong entry is left out whole, since a shortened value could pass for a different
        // valid one.
        if (key.size() <= kMaxValue && text.size() <= kMaxValue) out.emplace(key, std::move(text));
    }
    return out;
}

std::string GameBackend::ServerError(const std::string& body) {
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
    // ends in the empty result.
    const auto j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object() || !j.contains("error")) return {};
    const auto& e = j["error"];
    std::string message = e.is_string() ? e.get<std::string>() : e.dump();
    // The cut comes before the code is appended, so a long message cannot push the code out:
    // {"error":"bad row","code":142} gives "bad row (code 142)".
    if (message.size() > 200) message.resize(200);
    if (j.contains("code") && j["code"].is_number_integer()) {
        message += " (code " + std::to_string(j["code"].get<int>()) + ")";
    }
    return message;
}

// `body` and `appId` are read before this returns, so callers may pass pointers to their locals.
// `path` starts with a slash: "/users" becomes base_ + "/parse/users". The callbacks are moved
// into the response handler, which calls one of them once.
void GameBackend::Call(const engine::Object& owner, const std::string& method,
                       const std::string& path, const nlohmann::json* body,
                       std::function<void(const nlohmann::json&)> ok, ErrorCallback error,
                       const std::string* appId, bool revocableSession) {
    net::HttpRequest request;
    request.method = method;
    request.url = base_ + "/parse" + path;
    request.headers = {{"X-Parse-Application-Id", appId ? *appId : titleId_},
                       {"Content-Type", "application/json"}};
    // Without a session the header is left out altogether, which is how a login goes out.
    if (!session_.empty()) request.headers.emplace_back("X-Parse-Session-Token", session_);
    if (revocableSession) request.headers.emplace_back("X-Parse-Revocable-Session", "1");
    if (body) request.body = body->dump();
    net::Http::Send(owner, std::move(request),
                    [ok = std::move(ok), error = std::move(error)](const net::HttpResponse& r) {
                        // The order matters: a transport error leaves no reply worth reading, and
                        // a failed status is reported before its body could be mistaken for a
                        // result. The server's own message is preferred to the general
                        // r.Problem().
                        if (!r.error.empty()) return error(r.error);
                        if (!r.Ok()) {
                            const std::string server = ServerError(r.body);
                            return error(server.empty() ? r.Problem() : server);
                        }
                        const auto j = nlohmann::json::parse(r.body, nullptr, false);
                        // Only unparsable text is refused here; a valid null or a list reaches
                        // `ok`, so each caller checks the shape it needs.
                        if (j.is_discarded()) return error("The backend's reply is not JSON");
                        ok(j);
                    });
}

void GameBackend::LoginWithCustomID(const engine::Object& owner, const std::string& customId,
                                    std::function<void(const std::string&)> ok,
                                    ErrorCallback error) {
    // The nested braces build {"authData":{"anonymous":{"id":customId}}}, as a braced pair that
    // starts with a string becomes an object member.
    const nlohmann::json body = {{"authData", {{"anonymous", {{"id", customId}}}}}};
    // A login speaks for the device alone, never under an earlier player's session.
    session_.clear();
    // A revocable session: the token can be ended on the server without touching the player.
    std::weak_ptr<engine::ObjectHandle> self = Handle();
    // `error` is copied into the lambda as well as passed on: the lambda needs it for a reply
    // without a player, Call for every other failure. Moving it into one would leave the other
    // empty.
    Call(
        owner, "POST", "/users", &body,
        [this, self, ok = std::move(ok), error](const nlohmann::json& j) {
            // The reply is tied to the life of `owner`, not of this backend, so the handle is
            // checked before session_ is written. `ok` still runs when the backend is gone, as it
            // needs only the reply.
            const auto alive = self.lock();
            const bool valid = j.is_object() && j.contains("objectId") &&
                               j["objectId"].is_string() && j.contains("sessionToken") &&
                               j["sessionToken"].is_string();
            if (!valid) return error("The login reply has no player");
            if (alive && alive->target) session_ = j["sessionToken"].get<std::string>();
            ok(j["objectId"].get<std::string>());
        },
        error, nullptr, true);
}

// `section` is kept as a bare pointer until the reply comes, so it must be a string literal or
// live as long.
void GameBackend::GetConfigSection(const engine::Object& owner, const char* section,
                                   const std::string& appId,
                                   std::function<void(const StringMap&)> ok, ErrorCallback error) {
    Call(
        owner, "GET", "/config", nullptr,
        [section, ok = std::move(ok)](const nlohmann::json& j) {
            const nlohmann::json* params =
                j.is_object() && j.contains("params") ? &j["params"] : nullptr;
            // A missing section is a normal answer, not an error: `ok` gets an empty map.
            if (params && params->is_object() && params->contains(section)) {
                ok(ToStringMap((*params)[section]));
            } else {
                ok({});
            }
        },
        std::move(error), &appId);
}

void GameBackend::GetTitleData(const engine::Object& owner,
                               std::function<void(const StringMap&)> ok, ErrorCallback error) {
    GetConfigSection(owner, "titleData", titleId_, std::move(ok), std::move(error));
}

// `gameKey` takes the place of the title id in the application header.
void GameBackend::GetRemoteConfig(const engine::Object& owner, const std::string& gameKey,
                                  std::function<void(const StringMap&)> ok, ErrorCallback error) {
    GetConfigSection(owner, "remoteConfig", gameKey, std::move(ok), std::move(error));
}

void GameBackend::ExecuteCloudScript(const engine::Object& owner, const std::string& name,
                                     const nlohmann::json& params,
                                     std::function<void(const nlohmann::json&)> ok,
                                     ErrorCallback error) {
    // The name is encoded because it becomes one segment of the path; a slash in it would
    // otherwise address something else.
    Call(
        owner, "POST", "/functions/" + net::UrlEncode(name), &params,
        [ok = std::move(ok), error](const nlohmann::json& j) {
            // The key has to be there, but its value may be null: {"result":null} calls `ok`, {}
            // calls `error`.
            if (!j.is_object() || !j.contains("result"))
                return error("The function gave no result");
            ok(j["result"]);
        },
        error);
}

void GameBackend::SaveEvents(const engine::Object& owner, const nlohmann::json& rows,
                             std::function<void(const std::vector<bool>&)> ok,
                             ErrorCallback error) {
    nlohmann::json requests = nlohmann::json::array();
    for (const auto& row : rows) {
        // Paths inside a batch carry the "/parse" prefix themselves, since Call adds it only to
        // the outer "/batch" request.
        requests.push_back(
            {{"method", "POST"}, {"path", "/parse/classes/AnalyticsEvent"}, {"body", row}});
    }
    const nlohmann::json body = {{"requests", requests}};
    const std::size_t count = rows.size();
    Call(
        owner, "POST", "/batch", &body,
        [count, ok = std::move(ok), error](const nlohmann::json& j) {
            // Answers are matched to rows by position alone, so with a different count no row's
            // fate is known and the whole batch counts as failed.
            if (!j.is_array() || j.size() != count)
                return error("The batch reply does not match the batch");
            std::vector<bool> held;
            for (const auto& item : j) {
                const bool stored = item.is_object() && item.contains("success");
                const bool failed =
                    item.is_object() && item.contains("error") && item["error"].is_object();
                // An item without an error or a code gives 0, which matches neither constant.
                // Three items with success, error code 137 and error code 1 give true, true,
                // false.
                const int code = failed ? item["error"].value("code", 0) : 0;
                held.push_back(stored || code == kDuplicateValue || code == kValidationError);
            }
            ok(held);
        },
        error);
}

}  // namespace services
