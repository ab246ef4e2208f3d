#include "platform/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <map>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace net {

namespace {

struct Transfer {
    HttpRequest request;
    HttpCallback done;
    HttpResponse response;
    curl_slist* headers = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    bool overflowed = false;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (t.response.body.size() + bytes > t.request.maxBytes) {
        t.overflowed = true;
        return 0;  // curl stops the transfer with a write error
    }
    t.response.body.append(data, bytes);
    return bytes;
}

}  // namespace

struct CurlHttpClient::Impl {
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
};

CurlHttpClient::CurlHttpClient() : impl_(std::make_unique<Impl>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    impl_->multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    for (auto& [easy, t] : impl_->transfers) {
        curl_multi_remove_handle(impl_->multi, easy);
        curl_easy_cleanup(easy);
        curl_slist_free_all(t->headers);
    }
    curl_multi_cleanup(impl_->multi);
    curl_global_cleanup();
}

std::size_t CurlHttpClient::InFlight() const {
    return impl_->transfers.size();
}

void CurlHttpClient::Send(HttpRequest request, HttpCallback done) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    CURL* easy = curl_easy_init();
    const HttpRequest& r = t->request;
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, r.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, r.timeoutMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "koocheh");
    for (const auto& [name, value] : r.headers) {
        t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
    }
    if (t->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
    if (r.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.c_str());
    } else if (r.method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
    curl_multi_add_handle(impl_->multi, easy);
    impl_->transfers.emplace(easy, std::move(t));
}

void CurlHttpClient::Poll() {
    if (impl_->transfers.empty()) return;
    int running = 0;
    curl_multi_perform(impl_->multi, &running);

    std::vector<std::unique_ptr<Transfer>> finished;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        auto it = impl_->transfers.find(easy);
        if (it == impl_->transfers.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        impl_->transfers.erase(it);
        const CURLcode code = msg->data.result;
        if (code == CURLE_OK) {
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &t->response.status);
        } else {
            t->response.body.clear();
            t->response.error =
                t->overflowed || code == CURLE_FILESIZE_EXCEEDED
                    ? "Reply too large: more than " + std::to_string(t->request.maxBytes) + " bytes"
                    : (t->error[0] ? t->error : curl_easy_strerror(code));
        }
        curl_multi_remove_handle(impl_->multi, easy);
        curl_easy_cleanup(easy);
        curl_slist_free_all(t->headers);
        t->headers = nullptr;
        finished.push_back(std::move(t));
    }
    // Callbacks may send again; the transfers are out of the table by now.
    for (auto& t : finished) {
        if (t->done) t->done(t->response);
    }
}

}  // namespace net
