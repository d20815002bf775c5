// Routine bookkeeping: which routine resumes in which pass of the frame.
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
enum PassKind { kFixed = 0, kTime = 1, kEnd = 2 };
// Game and real clocks are sums of frame times; a wait ends when its time is reached
// within this margin, so 12 frames of 1/60 s end a 0.2 s wait.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

namespace detail {
void RequestWait(WaitRequest& req, WaitKind kind, double seconds) {
    Engine* engine = Engine::current();
    if (engine) {
        engine->routines().Fill(req, kind, seconds);
    } else {
        // With no engine there is no clock to add, so `until` holds the bare duration and `frame`
        // stays 0.
        req = WaitRequest{kind, seconds, 0, {}, {}};
    }
}
}  // namespace detail

Signal::Signal() : state_(std::make_shared<State>()) {}

void Signal::await_suspend(Routine::Handle h) {
    std::weak_ptr<State> weak = state_;
    // The condition holds the signal's state weakly and counts a destroyed signal as fired, so its
    // waiter goes on instead of hanging.
    h.promise().wait = WaitRequest{WaitKind::Signal, 0, 0, [weak] {
                                       auto s = weak.lock();
                                       return !s || s->fired;
                                   }, {}};
    if (Engine* engine = Engine::current()) state_->waiters.push_back(engine->routines().current());
}

void Signal::Fire() {
    if (state_->fired) return;
    // Set before anyone resumes, so a waiter that fires the signal again returns at once and one
    // that awaits it again goes straight on. The waiters move to a local list because a resumed
    // routine may destroy the signal.
    state_->fired = true;
    std::vector<std::weak_ptr<RoutineState>> waiters;
    waiters.swap(state_->waiters);
    if (Engine* engine = Engine::current())
        for (const auto& w : waiters) engine->routines().ResumeNow(w);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.state->coroutine) {
            e.state->coroutine.destroy();
            e.state->coroutine = {};
        }
}

// Turns a duration into a deadline: 0.2 s requested at game time 5.0 gives `until` 5.2. Resetting
// the request first drops the condition or routine left from the previous wait.
void RoutineScheduler::Fill(WaitRequest& req, WaitKind kind, double seconds) const {
    req = WaitRequest{};
    req.kind = kind;
    req.frame = Time::frameCount();
    if (kind == WaitKind::GameTime) req.until = Time::timeAsDouble() + seconds;
    if (kind == WaitKind::RealTime) req.until = Time::realtimeAsDouble() + seconds;
}

// Runs the routine at once up to its first suspension, before the caller gets the handle. An empty
// routine yields a handle that already reads as stopped.
RoutineHandle RoutineScheduler::Start(const void* owner, Routine routine, std::string name) {
    auto state = std::make_shared<RoutineState>();
    state->coroutine = routine.Release();
    state->name = std::move(name);
    state->owner = owner;
    if (!state->coroutine) {
        state->stopped = true;
        return RoutineHandle(state);
    }
    entries_.push_back(Entry{state, pass_});
    // Resume through a copy: starting a routine may start others and grow the list.
    Entry e = entries_.back();
    Resume(e);
    // Looked up by state, because the resumed routine may have grown the list and moved its
    // entries.
    for (auto& live : entries_)
        if (live.state == state) live.requestPass = e.requestPass;
    // Sweeping inside a nested start would shift the entries under the index of an outer RunPass
    // or ResumeNow.
    if (depth_ == 0) Sweep();
    return RoutineHandle(state);
}

void RoutineScheduler::Resume(Entry& e) {
    RoutineState& s = *e.state;
    if (s.stopped || !s.coroutine) return;
    s.running = true;
    ++depth_;
    // Resumes nest: when A starts B, current_ is B while B runs and A again afterwards.
    std::shared_ptr<RoutineState> outer = std::exchange(current_, e.state);
    s.coroutine.resume();
    current_ = std::move(outer);
    --depth_;
    s.running = false;
    e.requestPass = pass_;
    // A routine stopped during its own run could not be destroyed then; it is suspended by now, so
    // Finish can free its frame.
    if (s.coroutine.done() || s.stopped) Finish(e);
}

void RoutineScheduler::Finish(Entry& e) {
    RoutineState& s = *e.state;
    s.stopped = true;
    if (s.coroutine && !s.running) {
        s.coroutine.destroy();
        s.coroutine = {};
    }
}

// A suspended routine is destroyed here, running the destructors of its locals. A running one is
// only marked, and Resume destroys it once it suspends. The entry itself stays listed until a
// Sweep.
void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto s = handle.state().lock();
    if (!s) return;
    s->stopped = true;
    if (!s->running && s->coroutine) {
        s->coroutine.destroy();
        s->coroutine = {};
    }
}

void RoutineScheduler::StopNamed(const void* owner, std::string_view name) {
    for (auto& e : entries_)
        if (e.state->owner == owner && e.state->name == name) Stop(RoutineHandle(e.state));
}

void RoutineScheduler::StopAll(const void* owner) {
    for (auto& e : entries_)
        if (e.state->owner == owner) Stop(RoutineHandle(e.state));
}

void RoutineScheduler::ResumeNow(const std::weak_ptr<RoutineState>& routine) {
    auto state = routine.lock();
    // Resuming a coroutine that is already running is undefined behaviour, so a running routine is
    // left alone.
    if (!state || state->stopped || state->running) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].state != state) continue;
        // Through a copy, as in Start: the routine may start others and grow the list.
        Entry e = entries_[i];
        Resume(e);
        for (auto& live : entries_)
            if (live.state == state) live.requestPass = e.requestPass;
        break;
    }
    if (depth_ == 0) Sweep();
}

int RoutineScheduler::CountRunning(const void* owner) const {
    int n = 0;
    for (const auto& e : entries_)
        if (e.state->owner == owner && !e.state->stopped) ++n;
    return n;
}

bool RoutineScheduler::Ready(const Entry& e, int passKind) const {
    const RoutineState& s = *e.state;
    if (s.stopped || !s.coroutine) return false;
    const WaitRequest& w = s.coroutine.promise().wait;
    // Fixed-step and end-of-frame waits compare pass numbers, not frames, so several fixed passes
    // within one frame can each resume the same routine. A wait made in pass 7 is eligible from
    // pass 8.
    bool earlierPass = e.requestPass < pass_;
    bool earlierFrame = w.frame < Time::frameCount();
    switch (passKind) {
        case kFixed:
            return w.kind == WaitKind::FixedStep && earlierPass;
        case kEnd:
            return w.kind == WaitKind::EndOfFrame && earlierPass;
        default:
            break;
    }
    // Waits filled in during this frame stop here, so even WaitForSeconds(0) resumes no earlier
    // than the next frame. Condition, signal and routine waits carry frame 0, so from frame 1 on
    // they can be tested in the frame that requested them.
    if (!earlierFrame) return w.kind == WaitKind::None && earlierPass;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameTime:
            return Time::timeAsDouble() + kTimeEpsilon >= w.until;
        case WaitKind::RealTime:
            return Time::realtimeAsDouble() + kTimeEpsilon >= w.until;
        case WaitKind::Condition:
        case WaitKind::Signal:
            return w.condition && w.condition();
        case WaitKind::RoutineDone: {
            auto other = w.other.lock();
            // An expired pointer means the other routine was swept and its state released, which
            // counts as ended.
            return !other || other->stopped;
        }
        default:
            return false;
    }
}

// The counter advances first, so waits left by earlier passes compare as older. Each routine
// resumes through a copy of its entry, since a push_back during the run could reallocate the list
// and leave a reference dangling.
void RoutineScheduler::RunPass(int passKind) {
    ++pass_;
    // Routines started during this pass join the list but wait for a later pass.
    size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        if (!Ready(entries_[i], passKind)) continue;
        Entry e = entries_[i];
        Resume(e);
        entries_[i].requestPass = e.requestPass;
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    // A routine that is stopped but still running keeps its entry until a later sweep.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.state->stopped && !e.state->running; }),
                   entries_.end());
}

// All three kinds of pass advance the same counter, so a request made in one kind is already older
// in the next pass of another.
void RoutineScheduler::RunFixedStepPass() { RunPass(kFixed); }
void RoutineScheduler::RunTimePass() { RunPass(kTime); }
void RoutineScheduler::RunEndOfFramePass() { RunPass(kEnd); }

}  // namespace eng
