#pragma once
// Timed sequences: coroutines owned by a component. A component starts one with
// startSequence(someMethod()); the body runs at once up to its first wait,
// inside that call. Waits:
//   co_await eng::waitSeconds(s)      game time (stands still at time scale 0)
//   co_await eng::waitRealSeconds(s)  real time (runs while paused)
//   co_await eng::nextFrame()
// A wait always ends on a later frame than the one it began in. A sequence ends
// with its component (so a scene reload ends every one) and pauses while the
// component's object is hidden; it resumes where it was once shown again.
#include <coroutine>
#include <exception>
#include <utility>

namespace eng {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
    // Filled in by the owner when the wait begins.
    double startedAt = 0.0;
    long startedFrame = 0;
    bool started = false;
};

class Sequence {
public:
    struct promise_type {
        WaitRequest wait;
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Sequence() { destroy(); }

    bool done() const { return !handle_ || handle_.done(); }
    WaitRequest& wait() { return handle_.promise().wait; }
    void resume() {
        handle_.promise().wait = {};
        handle_.resume();
    }

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = WaitRequest{kind, seconds}; }
    void await_resume() const noexcept {}
};

inline WaitAwaiter waitSeconds(double seconds) { return {WaitKind::GameSeconds, seconds}; }
inline WaitAwaiter waitRealSeconds(double seconds) { return {WaitKind::RealSeconds, seconds}; }
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0.0}; }

} // namespace eng
