/*
 * Runs the HTTP client against a small server on a thread of its own and checks the status, body
 * and error that come back. Fetch turns the callback interface into a blocking call by sending one
 * request and polling until its answer arrives. One test walks a table of good, oversized, endless
 * and refused requests, another opens the client with a library name that cannot be loaded, and
 * the last checks how relative addresses are resolved.
 */
#include "platform/net/CurlHttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

namespace {

// A loopback server with replies that misbehave.
class Server {
public:
    Server() {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("fine", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(100000, 'x'), "text/plain");
        });
        server_.Get("/never", [](const httplib::Request&, httplib::Response& res) {
            // Sends one byte every 50 ms and never marks the reply as done, so data keeps flowing
            // and only a limit on the whole request can end it. The write result is returned so
            // that a closed connection ends the provider.
            res.set_chunked_content_provider(
                "text/plain", [](std::size_t, httplib::DataSink& sink) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    return sink.write("x", 1);
                });
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body + "|" + req.get_header_value("X-Test"), "text/plain");
        });
        // Binding happens before the thread starts, so port_ is already set when the constructor
        // returns and Url can be used at once.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~Server() {
        // The thread sits in listen_after_bind until stop is called, so joining first would hang;
        // leaving it unjoined would end the program when thread_ is destroyed.
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Blocks until the request is answered or 20 seconds pass. The callback writes to locals of this
// function, and a missing answer is recorded as a test failure.
net::HttpResponse Fetch(net::CurlHttpClient& http, net::HttpRequest request) {
    net::HttpResponse out;
    bool done = false;
    http.Send(std::move(request), [&](const net::HttpResponse& r) {
        out = r;
        done = true;
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done && std::chrono::steady_clock::now() < end) {
        http.Poll();
        // The short sleep keeps the loop from using a whole core while the server thread works.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(done);
    return out;
}

TEST(CurlHttpClient, RepliesErrorsAndHostileRepliesEachComeBackOnce) {
    Server server;
    net::CurlHttpClient http;
    struct Case {
        const char* name;
        net::HttpRequest request;
        long status;
        std::string body;
        // Only part of the error text is matched, and an empty string here means that no error is
        // expected at all.
        std::string errorPart;
    };
    net::HttpRequest post;
    post.method = "POST";
    post.url = server.Url("/echo");
    post.body = net::FormEncode({{"email", "*12#"}});
    post.headers = {{"X-Test", "yes"}};
    net::HttpRequest big;
    big.url = server.Url("/big");
    // The server sends 100000 bytes, a hundred times this cap. The expected body is empty, so what
    // arrived before the cap was hit is not handed on.
    big.maxBytes = 1000;
    net::HttpRequest never;
    never.url = server.Url("/never");
    // At one byte per 50 ms, several bytes arrive within these 300 ms, so the time limit has to
    // hold even while data is coming in.
    never.timeoutMs = 300;
    net::HttpRequest refused;
    // Relies on nothing listening on this port of the local machine.
    refused.url = "http://127.0.0.1:9/";
    net::HttpRequest ok;
    ok.url = server.Url("/ok");
    net::HttpRequest file;
    file.url = "file:///etc/passwd";
    const Case cases[] = {
        {"a reply", ok, 200, "fine", ""},
        {"a form post with a header", post, 200, "email=%2A12%23|yes", ""},
        {"a reply larger than the cap", big, 0, "", "too large"},
        {"a reply that never ends", never, 0, "", "timed out"},
        {"nothing listening", refused, 0, "", "Couldn't connect"},
        {"not http", file, 0, "", "file"},
    };
    for (const Case& c : cases) {
        const net::HttpResponse r = Fetch(http, c.request);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.body, c.body) << c.name;
        if (c.errorPart.empty()) {
            EXPECT_TRUE(r.error.empty()) << c.name << ": " << r.error;
        } else {
            EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.name << ": " << r.error;
        }
    }
    // The client is shared by all the cases, so a failed request that was not released would still
    // be counted here.
    EXPECT_EQ(http.InFlight(), 0u);
}

// The library is opened with the first request: a machine without it plays offline, each
// request answered once, on a later poll, with the reason.
TEST(CurlHttpClient, WithoutItsLibraryEveryRequestFailsOnALaterPoll) {
    net::CurlHttpClient http("libkoocheh-no-such-library.so");
    EXPECT_EQ(http.InFlight(), 0u);
    net::HttpRequest request;
    request.url = "http://127.0.0.1:9/";
    int answers = 0;
    net::HttpResponse last;
    for (int i = 0; i < 2; ++i) {
        http.Send(request, [&](const net::HttpResponse& r) {
            ++answers;
            last = r;
        });
    }
    // The caller must not be called back before Send has returned, so both requests still count as
    // in flight.
    EXPECT_EQ(answers, 0) << "answered inside Send";
    EXPECT_EQ(http.InFlight(), 2u);
    http.Poll();
    http.Poll();
    // Two requests, two polls: exactly one answer each, whichever poll delivers it.
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(last.status, 0);
    EXPECT_NE(last.error.find("libkoocheh-no-such-library.so"), std::string::npos) << last.error;
    EXPECT_EQ(http.InFlight(), 0u);
}

TEST(HttpUrls, ResolveAgainstTheListsAddress) {
    struct Case {
        const char* base;
        const char* ref;
        const char* out;
    };
    // A plain reference replaces what follows the last slash of the base path, one with a leading
    // slash replaces the whole path, and a full address is returned unchanged. A base with only a
    // host gains the missing slash, and a base without a scheme gives an empty result.
    for (const Case& c : {Case{"http://h:1/Products/eGames.xml", "posters/a.png",
                               "http://h:1/Products/posters/a.png"},
                          Case{"http://h:1/Products/eGames.xml", "/x.png", "http://h:1/x.png"},
                          Case{"http://h:1/", "https://o/y.png", "https://o/y.png"},
                          Case{"http://h:1", "x", "http://h:1/x"}, Case{"nohost", "x", ""}}) {
        EXPECT_EQ(net::ResolveUrl(c.base, c.ref), c.out) << c.base << " + " << c.ref;
    }
}

}  // namespace
