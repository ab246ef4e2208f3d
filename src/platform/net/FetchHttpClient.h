#pragma once

#include <memory>
#include <vector>

#include "platform/net/HttpClient.h"

namespace net {

// The web build's client: the browser's fetch through emscripten. The browser answers between
// frames; Poll hands the answers to their callbacks in the frame, as the desktop client does.
class FetchHttpClient : public HttpClient {
public:
    FetchHttpClient();
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    void Send(HttpRequest request, HttpCallback done) override;
    void Poll() override;
    std::size_t InFlight() const override;

    struct Transfer;

private:
    std::shared_ptr<std::vector<std::unique_ptr<Transfer>>> finished_;
    std::shared_ptr<std::size_t> counter_;
};

}  // namespace net
