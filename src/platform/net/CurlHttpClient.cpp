/*
 * Sends HTTP requests through a libcurl that is opened at run time, and answers them from Poll.
 * Send builds an easy handle for a request and adds it to the one multi handle; Poll drives that
 * handle, gathers the transfers that have ended and then runs their callbacks. A request made
 * while the library cannot be opened waits in a separate list, so its failure also arrives through
 * Poll and not from inside Send. Nothing moves between polls, so the owner has to keep calling
 * Poll for answers to come.
 */
#include "platform/net/CurlHttpClient.h"

// The calls go through a table of the library's functions, without the macros that check
// their arguments' types.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <map>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace net {

namespace {

// What one request needs until it is answered. curl keeps raw pointers into it (the write target,
// the error buffer, the POST body), so it lives on the heap and must outlast its easy handle;
// moving the unique_ptr leaves those addresses unchanged.
struct Transfer {
    HttpRequest request;
    HttpCallback done;
    HttpResponse response;
    curl_slist* headers = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    bool overflowed = false;
};

// Appends a piece of the reply, unless that would pass the cap. With maxBytes 100 and 60 bytes
// stored, a piece of 40 still fits, while one of 50 makes 110 and ends the transfer. The
// overflowed flag lets Advance tell this apart from other write errors.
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

// The single list of curl functions in use. It is expanded once to declare the pointers and once
// to look them up, so a function added here gets both.
#define KOOCHEH_CURL_FUNCTIONS(X) \
    X(global_init)                \
    X(global_cleanup)             \
    X(multi_init)                 \
    X(multi_cleanup)              \
    X(multi_add_handle)           \
    X(multi_remove_handle)        \
    X(multi_perform)              \
    X(multi_info_read)            \
    X(easy_init)                  \
    X(easy_cleanup)               \
    X(easy_setopt)                \
    X(easy_getinfo)               \
    X(easy_strerror)              \
    X(slist_append)               \
    X(slist_free_all)

// libcurl's functions, found in the library once it is opened.
struct Curl {
#define KOOCHEH_CURL_POINTER(name) decltype(&curl_##name) name = nullptr;
    KOOCHEH_CURL_FUNCTIONS(KOOCHEH_CURL_POINTER)
#undef KOOCHEH_CURL_POINTER
};

}  // namespace

// libcurl is opened with the first request rather than linked: a game played offline never
// loads it, nor the TLS, Kerberos, LDAP and SSH libraries under it (some 8 MB of memory).
struct CurlHttpClient::Impl {
    std::string library;
    void* handle = nullptr;   // the opened library; null until the first request
    std::string unavailable;  // why it could not be opened
    Curl curl;
    CURLM* multi = nullptr;
    // Keyed by easy handle, since that is what a finished message from curl carries.
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
    std::vector<std::unique_ptr<Transfer>> refused;  // answered on the next poll

    // Opens the library on the first call and remembers the outcome: a non-null multi means ready,
    // a non-empty unavailable means failed, and a failure is not tried again. After a failure the
    // table may hold pointers into a closed library, so nothing may be called through it unless
    // this returned true.
    bool Open() {
        if (multi) return true;
        if (!unavailable.empty()) return false;
        handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        const char* missing = nullptr;
#define KOOCHEH_CURL_FIND(name)                                                          \
    if (handle && !missing) {                                                            \
        curl.name = reinterpret_cast<decltype(curl.name)>(dlsym(handle, "curl_" #name)); \
        if (!curl.name) missing = "curl_" #name;                                         \
    }
        KOOCHEH_CURL_FUNCTIONS(KOOCHEH_CURL_FIND)
#undef KOOCHEH_CURL_FIND
        if (!handle || missing) {
            // A null handle skips every lookup, so the text from dlerror is still the one that
            // dlopen left.
            unavailable = !handle ? std::string(dlerror()) : library + " has no " + missing;
            if (handle) dlclose(handle);
            handle = nullptr;
            engine::Log::Error("HTTP: cannot open " + library + " (" + unavailable +
                               "); every request fails");
            return false;
        }
        curl.global_init(CURL_GLOBAL_DEFAULT);
        multi = curl.multi_init();
        return true;
    }
    // Runs the transfers and moves those that have ended into `finished`.
    void Advance(std::vector<std::unique_ptr<Transfer>>& finished);
};

CurlHttpClient::CurlHttpClient(std::string library) : impl_(std::make_unique<Impl>()) {
    impl_->library = std::move(library);
}

// Drops running transfers without calling their callbacks. The order matters: easy handles leave
// the multi handle before they are freed, and the library is closed last because every call before
// it runs code inside it.
CurlHttpClient::~CurlHttpClient() {
    if (!impl_->multi) return;
    const Curl& curl = impl_->curl;
    for (auto& [easy, t] : impl_->transfers) {
        curl.multi_remove_handle(impl_->multi, easy);
        curl.easy_cleanup(easy);
        curl.slist_free_all(t->headers);
    }
    curl.multi_cleanup(impl_->multi);
    curl.global_cleanup();
    dlclose(impl_->handle);
}

std::size_t CurlHttpClient::InFlight() const {
    return impl_->transfers.size() + impl_->refused.size();
}

void CurlHttpClient::Send(HttpRequest request, HttpCallback done) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    if (!impl_->Open()) {
        t->response.error = "no HTTP library: " + impl_->unavailable;
        // Kept for the next Poll, so the caller's callback never runs before Send has returned.
        impl_->refused.push_back(std::move(t));
        return;
    }
    const Curl& curl = impl_->curl;
    CURL* easy = curl.easy_init();
    const HttpRequest& r = t->request;
    curl.easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, r.connectTimeoutMs);
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, r.timeoutMs);
    // Stops a reply whose announced length is over the cap; Collect counts the bytes of one that
    // announces none.
    curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
    curl.easy_setopt(easy, CURLOPT_USERAGENT, "koocheh");
    for (const auto& [name, value] : r.headers) {
        // curl copies the string, so the temporary may go, but the list itself has to stay until
        // the transfer is over.
        t->headers = curl.slist_append(t->headers, (name + ": " + value).c_str());
    }
    if (t->headers) curl.easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
    if (r.method == "POST") {
        // The explicit size lets a body with zero bytes in it go out whole. curl does not copy the
        // body given to POSTFIELDS; it reads it from the Transfer.
        curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl.easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.c_str());
    } else if (r.method != "GET") {
        curl.easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
    curl.multi_add_handle(impl_->multi, easy);
    impl_->transfers.emplace(easy, std::move(t));
}

void CurlHttpClient::Poll() {
    // Refused requests are answered first. One refused during a callback below lands in the
    // emptied list and waits for the next Poll.
    std::vector<std::unique_ptr<Transfer>> finished = std::move(impl_->refused);
    impl_->refused.clear();
    if (!impl_->transfers.empty()) impl_->Advance(finished);
    // Callbacks may send again; the transfers are out of the table by now.
    for (auto& t : finished) {
        if (t->done) t->done(t->response);
    }
}

void CurlHttpClient::Impl::Advance(std::vector<std::unique_ptr<Transfer>>& finished) {
    int running = 0;
    curl.multi_perform(multi, &running);

    int left = 0;
    while (CURLMsg* msg = curl.multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        auto it = transfers.find(easy);
        if (it == transfers.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers.erase(it);
        // The result is read out now because the message does not outlive the removal of its
        // handle.
        const CURLcode code = msg->data.result;
        // CURLE_OK means that a reply came, whatever its status: a 404 arrives here as status 404
        // with an empty error.
        if (code == CURLE_OK) {
            curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &t->response.status);
        } else {
            // A partial body is dropped, so a failed request carries only its error.
            t->response.body.clear();
            t->response.error =
                t->overflowed || code == CURLE_FILESIZE_EXCEEDED
                    ? "Reply too large: more than " + std::to_string(t->request.maxBytes) + " bytes"
                    : (t->error[0] ? t->error : curl.easy_strerror(code));
        }
        curl.multi_remove_handle(multi, easy);
        curl.easy_cleanup(easy);
        curl.slist_free_all(t->headers);
        t->headers = nullptr;
        finished.push_back(std::move(t));
    }
}

}  // namespace net
