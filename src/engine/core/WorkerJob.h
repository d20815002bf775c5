// Work handed to the worker pool that the thread needing it takes back if no worker has
// begun it yet: it runs exactly once, and a busy pool never leaves the waiter idle.
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <utility>

#include "engine/core/WorkerPool.h"

namespace eng {

class WorkerJob {
public:
    WorkerJob() = default;
    // A copy carries no job: a component copied while one is under way has none.
    WorkerJob(const WorkerJob&) {}
    WorkerJob& operator=(const WorkerJob&) { return *this; }

    // Posts `work`; it must not touch what the posting thread uses until Finish.
    void Start(std::function<void()> work) {
        auto state = std::make_shared<State>();
        state->work = std::move(work);
        done_ = WorkerPool::Run([state] {
            if (!state->claimed.exchange(true)) state->work();
        });
        state_ = std::move(state);
    }
    // Runs the work here if no worker has begun it, else waits for it (and rethrows what
    // it threw). Does nothing without a job.
    void Finish() {
        if (!state_) return;
        std::shared_ptr<State> state = std::move(state_);
        std::future<void> done = std::move(done_);
        if (!state->claimed.exchange(true)) state->work();
        else done.get();
    }
    bool pending() const { return state_ != nullptr; }

private:
    // The task holds the state; the future stays here, so that neither holds the other.
    struct State {
        std::atomic<bool> claimed{false};
        std::function<void()> work;
    };
    std::shared_ptr<State> state_;
    std::future<void> done_;
};

}  // namespace eng
