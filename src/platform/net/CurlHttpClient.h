#pragma once

#include <memory>
#include <string>

#include "platform/net/HttpClient.h"

namespace net {

// The desktop client: libcurl's multi interface, advanced without waiting by every Poll. Only
// http and https, at most three redirects, the request's timeouts and reply cap. The library
// is opened with the first request; without it, every request fails with the reason.
class CurlHttpClient : public HttpClient {
public:
    static constexpr const char* kLibrary = "libcurl.so.4";
    explicit CurlHttpClient(std::string library = kLibrary);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void Send(HttpRequest request, HttpCallback done) override;
    void Poll() override;
    std::size_t InFlight() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace net
