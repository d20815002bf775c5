// The worker threads and their queue.
#include "engine/core/WorkerPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {
namespace {

// Runs posted work on a fixed set of threads that share one queue, oldest entry first. Post adds
// under the mutex and wakes one worker; Work takes an entry under the same mutex but runs it
// unlocked, so others can post and take meanwhile. Destruction sets stopping_, wakes every worker
// and joins them once the queue is drained.
class Pool {
public:
    explicit Pool(int count) {
        for (int i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
    }
    ~Pool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& w : workers_) w.join();
    }
    void Post(std::function<void()> work) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(work));
        }
        wake_.notify_one();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                // Drain before stopping: a waiter may still ask for what is queued.
                if (queue_.empty()) return;
                work = std::move(queue_.front());
                queue_.pop_front();
            }
            // Run wraps jobs in a packaged_task, which keeps their exceptions; one escaping here
            // would end the process.
            work();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    // Declared last because the threads use the members above as soon as they start.
    std::vector<std::thread> workers_;
};

Pool& ThePool() {
    static Pool pool(WorkerPool::threads());
    return pool;
}

}  // namespace

int WorkerPool::threads() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // An unknown core count reads as 0 and still gives 1 worker; 4 cores give 3, and 8 give 4.
    return std::clamp(cores - 1, 1, 4);
}

void WorkerPool::Post(std::function<void()> work) { ThePool().Post(std::move(work)); }

}  // namespace eng
