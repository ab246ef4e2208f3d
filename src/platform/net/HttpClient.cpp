/*
 * Sends HTTP requests through one process-wide client and ties each reply to the object that asked
 * for it. Http::Send wraps the callback in a check on its owner and passes the request to the
 * installed client, or to an offline stand-by when none is installed. Nothing is answered inside
 * Send here: callbacks run from Poll, which HttpDelivery calls in the Deliver phase. The free
 * functions at the end build and resolve the URLs and form bodies that go into requests.
 */
#include "platform/net/HttpClient.h"

#include <memory>

#include "platform/engine/Object.h"
#include "platform/engine/World.h"

namespace net {

namespace {

HttpClient* installed = nullptr;

HttpClient& Fallback() {
    static OfflineHttp offline;
    return offline;
}

}  // namespace

std::string HttpResponse::Problem() const {
    if (!error.empty()) return error;
    if (status < 200 || status >= 300) return "HTTP " + std::to_string(status);
    return {};
}

void OfflineHttp::Send(HttpRequest request, HttpCallback done) {
    pending_.emplace_back(std::move(request.url), std::move(done));
}

void OfflineHttp::Poll() {
    // The queue is emptied before any callback runs, so a callback that sends again adds to a
    // fresh pending_ and is answered on the next poll, not in this loop.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& [url, done] : due) {
        HttpResponse r;
        r.error = "Couldn't connect to server: no network in this run";
        if (done) done(r);
    }
}

HttpClient& Http::Client() {
    return installed ? *installed : Fallback();
}

void Http::Install(HttpClient* client) {
    installed = client;
}

void Http::Send(const engine::Object& owner, HttpRequest request, HttpCallback done) {
    // The result is unused: the call is there so that the world has an HttpDelivery to poll the
    // client. With no current world, replies wait until someone else calls Poll.
    if (engine::World* world = engine::World::TryCurrent()) world->GetSystem<HttpDelivery>();
    std::weak_ptr<engine::ObjectHandle> handle = owner.Handle();
    // Only a weak handle is captured, so a request in flight does not keep its owner alive; if the
    // owner is gone by then, the reply is dropped silently.
    Client().Send(std::move(request), [handle, done = std::move(done)](const HttpResponse& r) {
        const auto alive = handle.lock();
        if (alive && alive->target && done) done(r);
    });
}

void HttpDelivery::Run(engine::Phase phase, engine::World& /*world*/) {
    if (phase == engine::Phase::Deliver) Http::Client().Poll();
}

std::string UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits give the first digit and the low four the second: a space, 0x20,
            // becomes "%20". The unsigned char matters, as a negative byte would index outside
            // kHex.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Every field adds at least "=", so an empty `out` means the first field, even when its
        // name is empty.
        if (!out.empty()) out += '&';
        out += UrlEncode(name) + "=" + UrlEncode(value);
    }
    return out;
}

std::string ResolveUrl(std::string_view base, std::string_view ref) {
    if (ref.starts_with("http://") || ref.starts_with("https://")) return std::string(ref);
    const auto scheme = base.find("://");
    if (scheme == std::string_view::npos || scheme + 3 >= base.size()) return {};
    const auto pathStart = base.find('/', scheme + 3);
    // Without a path, pathStart is npos and substr takes the whole of `base`.
    const std::string_view origin = base.substr(0, pathStart);
    if (ref.starts_with("/")) return std::string(origin) + std::string(ref);
    if (pathStart == std::string_view::npos) return std::string(origin) + "/" + std::string(ref);
    const auto folderEnd = base.rfind('/');
    // Keeps everything up to the last slash: a base path of "/a/b.json" with ref "c.png" gives
    // "/a/c.png".
    return std::string(base.substr(0, folderEnd + 1)) + std::string(ref);
}

}  // namespace net
