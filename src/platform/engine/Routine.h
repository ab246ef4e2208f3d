#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
// The web toolchain's standard library still keeps coroutines under std::experimental.
#include <experimental/coroutine>
#endif
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

#if __has_include(<coroutine>)
namespace coro = std;
#else
namespace coro = std::experimental;
#endif

using RoutineId = std::uint64_t;

// What a suspended routine waits for before the frame resumes it.
struct RoutineWait {
    enum class Kind { NextFrame, ScaledUntil, RealUntil, Predicate };
    Kind kind = Kind::NextFrame;
    double until = 0;
    std::function<bool()> predicate;
};

// A routine: a coroutine run by the frame, resumed after the waits it co_awaits. Write one as a
// member function returning Routine and start it with Component::StartCoroutine; it runs at
// once up to its first wait.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
double ScaledNow();
double RealNow();
}  // namespace detail

// co_await WaitForSeconds{1.5f}: resumes after that much scaled time.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {RoutineWait::Kind::ScaledUntil, detail::ScaledNow() + seconds, {}};
    }
    void await_resume() const noexcept {}
};

// co_await WaitForSecondsRealtime{1.5f}: resumes after that much real time.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {RoutineWait::Kind::RealUntil, detail::RealNow() + seconds, {}};
    }
    void await_resume() const noexcept {}
};

// co_await NextFrame{}: resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().wait = {}; }
    void await_resume() const noexcept {}
};

// co_await WaitUntil{[&]{ return done; }}: resumes on the first frame the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {RoutineWait::Kind::Predicate, 0, predicate};
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
