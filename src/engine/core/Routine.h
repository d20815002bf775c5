// Timed routines: C++20 coroutines started on a behaviour that wait for time, frames or steps.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// What a suspended routine waits for.
enum class WaitKind {
    None,          // runs at the next routine pass
    GameTime,      // game clock reaches `until`
    RealTime,      // real clock reaches `until`
    NextFrame,     // the next frame's routine pass
    EndOfFrame,    // after this frame has been drawn
    FixedStep,     // after the next physics step
    Condition,     // `condition` returns true (tested once per frame)
    RoutineDone,   // the routine in `other` has ended
    Signal,        // a Signal is fired (resumed inside Fire; `condition` is the fallback)
};

struct RoutineState;

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double until = 0;
    long frame = 0;
    std::function<bool()> condition;
    std::weak_ptr<RoutineState> other;
};

// The return type of a routine: `Routine Foo() { co_await WaitForSeconds(0.2f); ... }`.
// Start it with Behaviour::StartCoroutine; it does nothing on its own.
class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Bookkeeping of one running routine, shared with the handles given out for it.
struct RoutineState {
    Routine::Handle coroutine;
    std::string name;
    const void* owner = nullptr;
    bool running = false;   // inside resume right now
    bool stopped = false;   // asked to stop, or finished
};

// Returned by StartCoroutine: tells whether the routine still runs, and stops it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const {
        auto s = state_.lock();
        return s && !s->stopped;
    }
    std::weak_ptr<RoutineState> state() const { return state_; }

private:
    std::weak_ptr<RoutineState> state_;
};

namespace detail {
// Fills the promise's wait request; the clocks come from the running engine.
void RequestWait(WaitRequest& req, WaitKind kind, double seconds);
}

template <WaitKind K>
struct TimedAwait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::RequestWait(h.promise().wait, K, seconds); }
    void await_resume() const noexcept {}
};

// Waits `seconds` of game time (scaled by the time scale); resumes on the first frame at
// or after that time.
using WaitForSeconds = TimedAwait<WaitKind::GameTime>;
// Waits `seconds` of real time, untouched by the time scale.
using WaitForSecondsRealtime = TimedAwait<WaitKind::RealTime>;

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::RequestWait(h.promise().wait, WaitKind::NextFrame, 0); }
    void await_resume() const noexcept {}
};
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::RequestWait(h.promise().wait, WaitKind::EndOfFrame, 0); }
    void await_resume() const noexcept {}
};
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::RequestWait(h.promise().wait, WaitKind::FixedStep, 0); }
    void await_resume() const noexcept {}
};
// Waits until `condition` returns true; tested once per frame.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = WaitRequest{WaitKind::Condition, 0, 0, condition, {}};
    }
    void await_resume() const noexcept {}
};
// Waits until another routine has ended.
struct WaitForRoutine {
    RoutineHandle other;
    bool await_ready() const { return !other.running(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = WaitRequest{WaitKind::RoutineDone, 0, 0, {}, other.state()};
    }
    void await_resume() const noexcept {}
};

// A one-shot event a routine waits for with `co_await signal`. The waiting routine resumes
// inside Fire, in the same pass of the frame, so that it acts at the moment the event
// happens and not a frame later; the one firing it never names the one waiting. A copy
// shares the event; waiting on a fired signal goes straight on.
class Signal {
public:
    Signal();
    // Resumes every routine waiting now; later waits go straight on. Firing twice does nothing.
    void Fire();
    bool fired() const { return state_->fired; }

    bool await_ready() const { return state_->fired; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}

private:
    struct State {
        bool fired = false;
        std::vector<std::weak_ptr<RoutineState>> waiters;
    };
    std::shared_ptr<State> state_;
};

}  // namespace eng
