// Jobs on the worker threads, and values prepared ahead on them.
#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Prepared.h"
#include "engine/core/WorkerPool.h"

namespace {

TEST(WorkerPool, JobsRunOffTheCallingThreadAndEachResultReachesItsOwnFuture) {
    EXPECT_GE(eng::WorkerPool::threads(), 1);
    EXPECT_LE(eng::WorkerPool::threads(), 4);
    const auto caller = std::this_thread::get_id();
    // More jobs than workers, so that some wait in the queue behind others.
    std::vector<std::future<std::pair<long, std::thread::id>>> results;
    for (long n = 0; n < 40; ++n)
        results.push_back(eng::WorkerPool::Run([n] {
            std::vector<long> v(static_cast<size_t>(1000 + n));
            std::iota(v.begin(), v.end(), 0L);
            return std::make_pair(std::accumulate(v.begin(), v.end(), 0L), std::this_thread::get_id());
        }));
    for (long n = 0; n < 40; ++n) {
        auto [sum, thread] = results[static_cast<size_t>(n)].get();
        const long count = 1000 + n;
        EXPECT_EQ(sum, count * (count - 1) / 2) << n;
        EXPECT_NE(thread, caller) << n;
    }
}

TEST(WorkerPool, AJobThatThrowsHandsItsErrorToWhoeverWaitsForIt) {
    auto failing = eng::WorkerPool::Run([]() -> int { throw std::runtime_error("broken recipe"); });
    auto fine = eng::WorkerPool::Run([] { return 7; });
    EXPECT_THROW(failing.get(), std::runtime_error);
    EXPECT_EQ(fine.get(), 7);  // the pool goes on after a failed job
}

struct Made {
    int value;
    std::thread::id by;
};

TEST(Prepared, TakenWithoutAStartItIsMadeOnTheSpotEachTime) {
    int calls = 0;
    eng::Prepared<Made> slot([&calls] { return Made{++calls, std::this_thread::get_id()}; });
    EXPECT_FALSE(slot.started());
    Made first = slot.Take();
    EXPECT_EQ(first.value, 1);
    EXPECT_EQ(first.by, std::this_thread::get_id());
    EXPECT_EQ(slot.Take().value, 2);
}

TEST(Prepared, StartedItIsMadeOnAWorkerOnceAndTakenThen) {
    std::atomic<int> calls = 0;
    eng::Prepared<Made> slot([&calls] { return Made{++calls, std::this_thread::get_id()}; });
    slot.Start();
    slot.Start();  // a second start while the first is pending changes nothing
    EXPECT_TRUE(slot.started());
    Made made = slot.Take();
    EXPECT_EQ(made.value, 1);
    EXPECT_NE(made.by, std::this_thread::get_id());
    EXPECT_FALSE(slot.started());
    EXPECT_EQ(calls.load(), 1);
    // Once taken the slot is empty again: the next take makes a new one here.
    EXPECT_EQ(slot.Take().by, std::this_thread::get_id());
}

}  // namespace
