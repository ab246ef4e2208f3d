#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/net/HttpClient.h"

// The HTTP double: replies are scripted per method and address (the first rule whose text the
// address contains, newest rule first), unscripted requests fail as an unreachable host would,
// and every reply arrives on a later poll, as from a real network. Installed while it lives.
class FakeHttp : public net::HttpClient {
public:
    FakeHttp() { net::Http::Install(this); }
    ~FakeHttp() override { net::Http::Install(nullptr); }
    FakeHttp(const FakeHttp&) = delete;
    FakeHttp& operator=(const FakeHttp&) = delete;

    // A reply with this status and body.
    void Reply(std::string method, std::string urlPart, long status, std::string body);
    // A transport error instead of a reply ("Couldn't connect to server").
    void Fail(std::string method, std::string urlPart, std::string error);
    // While held, nothing is answered: requests stay in flight.
    void Hold(bool hold) { hold_ = hold; }

    void Send(net::HttpRequest request, net::HttpCallback done) override;
    void Poll() override;
    std::size_t InFlight() const override { return pending_.size(); }

    // Every request sent, oldest first.
    std::vector<net::HttpRequest> sent;
    int Count(const std::string& method, const std::string& urlPart) const;

private:
    struct Rule {
        std::string method, urlPart;
        net::HttpResponse response;
    };
    std::vector<Rule> rules_;
    std::vector<std::pair<net::HttpRequest, net::HttpCallback>> pending_;
    bool hold_ = false;
};
