// The frame's cost of the network: one world step with no request, and with N requests held in
// flight by a loopback server that answers each after 200 ms (every answer sends the next).

#include <benchmark/benchmark.h>

#include <httplib.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/engine/Object.h"
#include "platform/engine/World.h"
#include "platform/net/CurlHttpClient.h"

namespace {

class SlowServer {
public:
    SlowServer() {
        server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            res.set_content("ok", "text/plain");
        });
        // One worker sleeps through each 200 ms answer, so the 64 threads must outnumber the
        // largest run's 50 requests, or some would queue and wait longer.
        server_.new_task_queue = [] { return new httplib::ThreadPool(64); };
        // Binding before the thread starts means Url() already has the real port once the
        // constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~SlowServer() {
        // listen_after_bind blocks its thread until stop, so joining first would hang.
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/slow"; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

struct Keeper : engine::Object {};

void Keep(const Keeper& owner, const std::string& url) {
    net::HttpRequest r;
    r.url = url;
    // The url is captured by value because the caller's string may be a temporary; owner is
    // captured by reference and must outlive the callback.
    net::Http::Send(owner, r, [&owner, url](const net::HttpResponse&) { Keep(owner, url); });
}

void BM_FrameWithRequestsInFlight(benchmark::State& state) {
    // Static, so repeated calls of this function share one server and port.
    static SlowServer server;
    net::CurlHttpClient http;
    net::Http::Install(&http);
    {
        // This inner scope destroys owner and world while the client is still installed and alive.
        engine::World world(".");
        Keeper owner;
        for (int i = 0; i < state.range(0); ++i) Keep(owner, server.Url());
        world.Step(1.0f / 30);
        for (auto _ : state) world.Step(1.0f / 30);
        state.counters["in_flight"] = static_cast<double>(http.InFlight());
    }
    net::Http::Install(nullptr);
}

}  // namespace

BENCHMARK(BM_FrameWithRequestsInFlight)
    ->Arg(0)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
