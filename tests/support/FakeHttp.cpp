/*
 * Queues each request in Send and answers it in a later Poll, which looks it up in the rules that
 * Reply and Fail append. Rules are read at Poll time, so one added after Send still applies. A
 * matched reply whose body is larger than the request's maxBytes reaches the callback as an error
 * instead.
 */
#include "FakeHttp.h"

void FakeHttp::Reply(std::string method, std::string urlPart, long status, std::string body) {
    net::HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    rules_.push_back({std::move(method), std::move(urlPart), std::move(r)});
}

void FakeHttp::Fail(std::string method, std::string urlPart, std::string error) {
    net::HttpResponse r;
    r.error = std::move(error);
    rules_.push_back({std::move(method), std::move(urlPart), std::move(r)});
}

void FakeHttp::Send(net::HttpRequest request, net::HttpCallback done) {
    sent.push_back(request);
    pending_.emplace_back(std::move(request), std::move(done));
}

void FakeHttp::Poll() {
    if (hold_) return;
    // Taking the queue out first means a callback may call Send: the new request joins pending_
    // and waits for the next Poll.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& [request, done] : due) {
        net::HttpResponse r;
        r.error = "Could not resolve host: " + request.url;
        for (auto it = rules_.rbegin(); it != rules_.rend(); ++it) {
            if (it->method == request.method &&
                request.url.find(it->urlPart) != std::string::npos) {
                r = it->response;
                break;
            }
        }
        if (r.error.empty() && r.body.size() > request.maxBytes) {
            r = {};
            r.error = "Reply too large: more than " + std::to_string(request.maxBytes) + " bytes";
        }
        if (done) done(r);
    }
}

int FakeHttp::Count(const std::string& method, const std::string& urlPart) const {
    int n = 0;
    for (const auto& r : sent) n += r.method == method && r.url.find(urlPart) != std::string::npos;
    return n;
}
