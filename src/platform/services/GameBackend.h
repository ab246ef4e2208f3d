#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Object.h"

namespace services {

using StringMap = std::map<std::string, std::string, std::less<>>;
using ErrorCallback = std::function<void(const std::string& message)>;

// The client of the game's own backend (backend/ in the repository), over its REST interface:
// device login, title data and remote configuration, cloud functions and the write-only
// analytics class. Every call answers later, on the main thread, through exactly one of its two
// callbacks, and only while `owner` lives. The master key is the server's alone: nothing here
// can use it.
class GameBackend : public engine::Object {
public:
    explicit GameBackend(std::string baseUrl);

    // The process-wide client; none in a run without a backend address.
    static GameBackend* Current();
    static void Install(GameBackend* backend);

    const std::string& BaseUrl() const { return base_; }
    // The title whose players, data and functions the calls reach.
    void SetTitleId(std::string id) { titleId_ = std::move(id); }
    const std::string& TitleId() const { return titleId_; }
    bool LoggedIn() const { return !session_.empty(); }

    // Logs the device in under `customId`, making its player on the first login. `ok` gets the
    // player's id.
    void LoginWithCustomID(const engine::Object& owner, const std::string& customId,
                           std::function<void(const std::string& playerId)> ok,
                           ErrorCallback error);
    // The operator's named string values: the title data, and the remote configuration.
    void GetTitleData(const engine::Object& owner, std::function<void(const StringMap&)> ok,
                      ErrorCallback error);
    // The remote configuration is read under the analytics game key, before any title is set.
    void GetRemoteConfig(const engine::Object& owner, const std::string& gameKey,
                         std::function<void(const StringMap&)> ok, ErrorCallback error);
    // Runs a cloud function; `ok` gets its result (any JSON value).
    void ExecuteCloudScript(const engine::Object& owner, const std::string& name,
                            const nlohmann::json& params,
                            std::function<void(const nlohmann::json&)> ok, ErrorCallback error);

    // Stores analytics rows, each an object with "eventId", "kind" and "payload". `ok` gets, per
    // row in order, whether the server holds it now (stored, or stored before under the same
    // eventId); a row it refused for its content is also reported as held, since resending
    // cannot help it. Any other refusal (a session that ended) leaves the row to be sent again.
    void SaveEvents(const engine::Object& owner, const nlohmann::json& rows,
                    std::function<void(const std::vector<bool>& held)> ok, ErrorCallback error);

    // A reply that is not what the call expects: a message for the log, or empty when `body`
    // carries no error of the server's.
    static std::string ServerError(const std::string& body);

private:
    void Call(const engine::Object& owner, const std::string& method, const std::string& path,
              const nlohmann::json* body, std::function<void(const nlohmann::json&)> ok,
              ErrorCallback error, const std::string* appId = nullptr,
              bool revocableSession = false);
    void GetConfigSection(const engine::Object& owner, const char* section,
                          const std::string& appId, std::function<void(const StringMap&)> ok,
                          ErrorCallback error);

    std::string base_;
    std::string titleId_;
    std::string session_;
};

// Named string values from a JSON object: strings as they are, numbers and booleans in their
// text form, anything else left out; at most a few hundred entries of bounded length.
StringMap ToStringMap(const nlohmann::json& object);

}  // namespace services
