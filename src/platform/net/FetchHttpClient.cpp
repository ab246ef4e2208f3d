/*
 * Sends HTTP requests through Emscripten's fetch and holds the answers until Poll. Send hands a
 * heap-allocated Transfer to the fetch as its user data; Finish takes it back when the fetch ends,
 * fills in the response and queues it, and Poll runs the callbacks. The queue and the running
 * count are shared with each Transfer through weak pointers, so a fetch can end after its client
 * is destroyed.
 */
#include "platform/net/FetchHttpClient.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <string>

namespace net {

struct FetchHttpClient::Transfer {
    HttpRequest request;
    HttpCallback done;
    HttpResponse response;
    // Name, value, name, value, then a null; the pointers lead into request.headers, which must
    // not change while the fetch runs.
    std::vector<const char*> headers;
    std::weak_ptr<std::vector<std::unique_ptr<Transfer>>> finished;
    std::weak_ptr<std::size_t> counter;
};

namespace {

// Owns the Transfer again from here, so it is freed at the end if the client is gone. The body is
// copied before the fetch is closed, because closing releases its data.
void Finish(emscripten_fetch_t* fetch, bool transportOk) {
    std::unique_ptr<FetchHttpClient::Transfer> t(
        static_cast<FetchHttpClient::Transfer*>(fetch->userData));
    if (!transportOk || fetch->status == 0) {
        t->response.error = "Couldn't connect to server: " + std::string(fetch->statusText);
    } else if (static_cast<std::size_t>(fetch->numBytes) > t->request.maxBytes) {
        t->response.error =
            "Reply too large: more than " + std::to_string(t->request.maxBytes) + " bytes";
    } else {
        t->response.status = fetch->status;
        t->response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    if (auto counter = t->counter.lock()) --*counter;
    // A client that is gone takes no answers.
    if (auto finished = t->finished.lock()) finished->push_back(std::move(t));
}

void OnSuccess(emscripten_fetch_t* fetch) {
    Finish(fetch, true);
}
void OnError(emscripten_fetch_t* fetch) {
    // A reply such as 404 also comes through onerror; its nonzero status makes it an answer with a
    // status and body, not a connection failure.
    Finish(fetch, fetch->status != 0);
}

}  // namespace

FetchHttpClient::FetchHttpClient()
    : finished_(std::make_shared<std::vector<std::unique_ptr<Transfer>>>()),
      counter_(std::make_shared<std::size_t>(0)) {}

FetchHttpClient::~FetchHttpClient() = default;

std::size_t FetchHttpClient::InFlight() const {
    return *counter_ + finished_->size();
}

void FetchHttpClient::Send(HttpRequest request, HttpCallback done) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    t->finished = finished_;
    t->counter = counter_;
    for (const auto& [name, value] : t->request.headers) {
        t->headers.push_back(name.c_str());
        t->headers.push_back(value.c_str());
    }
    t->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // One byte is left over for the terminating zero.
    std::strncpy(attr.requestMethod, t->request.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(t->request.timeoutMs);
    attr.requestHeaders = t->headers.data();
    if (!t->request.body.empty()) {
        attr.requestData = t->request.body.data();
        attr.requestDataSize = t->request.body.size();
    }
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    ++*counter_;
    // Ownership passes to the fetch until Finish runs.
    Transfer* raw = t.release();
    attr.userData = raw;
    emscripten_fetch(&attr, raw->request.url.c_str());
}

void FetchHttpClient::Poll() {
    // The queue is emptied before the callbacks run, so they may send again without disturbing
    // this loop.
    auto due = std::move(*finished_);
    finished_->clear();
    for (auto& t : due) {
        if (t->done) t->done(t->response);
    }
}

}  // namespace net
