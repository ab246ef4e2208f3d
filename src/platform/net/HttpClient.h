#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/System.h"

namespace engine {
class Object;
}

namespace net {

struct HttpRequest {
    std::string method = "GET";  // GET or POST
    std::string url;             // http or https only
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    long connectTimeoutMs = 5000;
    long timeoutMs = 15000;             // the whole exchange, so a reply that never ends ends
    std::size_t maxBytes = 256 * 1024;  // a longer reply is cut off and reported as an error
};

struct HttpResponse {
    long status = 0;  // 0 when no reply came
    std::string body;
    // Empty when a reply came; otherwise the transport's own text, such as "Could not resolve
    // host: example" or "Failed to connect to 127.0.0.1 port 9: Couldn't connect to server".
    std::string error;

    bool Ok() const { return error.empty() && status >= 200 && status < 300; }
    // The error text, or "HTTP <status>" for a reply that is not a success.
    std::string Problem() const;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

// Sends requests without ever blocking the frame: Poll, once a frame on the main thread,
// advances the transfers and runs the callbacks of those that have finished.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual void Send(HttpRequest request, HttpCallback done) = 0;
    virtual void Poll() = 0;
    virtual std::size_t InFlight() const = 0;
};

// Answers every request with a transport error on the next poll: the client of a run with no
// network at all.
class OfflineHttp : public HttpClient {
public:
    void Send(HttpRequest request, HttpCallback done) override;
    void Poll() override;
    std::size_t InFlight() const override { return pending_.size(); }

private:
    std::vector<std::pair<std::string, HttpCallback>> pending_;
};

// The process-wide client and the owner-bound way of using it.
class Http {
public:
    static HttpClient& Client();
    // The client must outlive its installation; nullptr goes back to an OfflineHttp.
    static void Install(HttpClient* client);
    // Sends `request`; `done` runs on the main thread, and only while `owner` is alive. The
    // running world polls the client once a frame.
    static void Send(const engine::Object& owner, HttpRequest request, HttpCallback done);
};

// The frame's part: polls the client after rendering.
class HttpDelivery : public engine::System {
public:
    void Run(engine::Phase phase, engine::World& world) override;
};

// "a=1&b=x%20y": form fields, each name and value URL-encoded.
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);
std::string UrlEncode(std::string_view text);
// `ref` read against `base`: an absolute http(s) address stays; "/path" takes base's scheme and
// host; anything else is taken relative to base's folder. Empty when `base` has no host.
std::string ResolveUrl(std::string_view base, std::string_view ref);

}  // namespace net
