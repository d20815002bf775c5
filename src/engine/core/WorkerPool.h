// A few worker threads for pure jobs (painting, synthesis) that need nothing of the scene.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <type_traits>

namespace eng {

// Jobs run in the order they were posted, on up to `threads()` workers started on first
// use. A job computes from its own captured values and returns: it must not touch the
// scene, the log, the shared random generator or any other state of the main thread.
// At exit the workers finish what is queued, then stop.
class WorkerPool {
public:
    // Runs `job` on a worker; the future holds its result (or its exception).
    template <class F>
    static std::future<std::invoke_result_t<F>> Run(F job) {
        using R = std::invoke_result_t<F>;
        auto task = std::make_shared<std::packaged_task<R()>>(std::move(job));
        std::future<R> result = task->get_future();
        Post([task] { (*task)(); });
        return result;
    }

    // Workers in the pool: one less than the cores, at least one, at most four (more
    // would only fight the main thread and the driver for the cores of a phone).
    static int threads();

private:
    static void Post(std::function<void()> work);
};

}  // namespace eng
