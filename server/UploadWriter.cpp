// The writer's loop: batches taken in arrival order, a failed batch retried upload by
// upload, and a storage that does not answer answering every waiting upload at once.
#include "UploadWriter.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "Metrics.h"

namespace server {
namespace {
constexpr std::chrono::microseconds kLookAhead{200};
}  // namespace

UploadWriter::UploadWriter(Write write, std::size_t maxBatch, std::size_t capacity, int writers)
    : write_(std::move(write)), maxBatch_(maxBatch < 1 ? 1 : maxBatch), capacity_(capacity) {
    for (int i = 0; i < std::max(writers, 1); ++i) threads_.emplace_back([this] { Loop(); });
}

UploadWriter::~UploadWriter() { Stop(); }

void UploadWriter::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_)
        if (t.joinable()) t.join();
}

void UploadWriter::Add(Upload upload, ScoreStore::Stored done) {
    bool stopped = false;
    {
        std::lock_guard lock(mutex_);
        if (!stop_ && queue_.size() < capacity_) {
            queue_.push_back({std::move(upload), std::move(done), nullptr});
            queued_.store(queue_.size(), std::memory_order_relaxed);
            wake_.notify_one();
            return;
        }
        stopped = stop_;
    }
    const std::string why = stopped ? "the storage's writer has stopped"
                                    : "the upload queue is full (" + std::to_string(capacity_) + " wait)";
    done(upload, std::make_exception_ptr(StorageUnavailable(why)));
}

void UploadWriter::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (queue_.empty() && !stop_) {
            // Under a stream the next upload comes within microseconds: looking for it a
            // moment spares the writer a sleep and a wake-up before each batch.
            lock.unlock();
            const auto until = std::chrono::steady_clock::now() + kLookAhead;
            while (queued_.load(std::memory_order_relaxed) == 0 && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            lock.lock();
        }
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopped, and everything answered
        std::vector<Waiting> batch;
        const std::size_t n = std::min(queue_.size(), maxBatch_);
        batch.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            batch.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        queued_.store(queue_.size(), std::memory_order_relaxed);
        lock.unlock();
        Metrics::Shared().Observe(metric::kUploadBatchSize, {}, double(n));
        const std::exception_ptr away = WriteBatch(batch);
        Answer(batch);
        lock.lock();
        if (!away) continue;
        // The storage is away: those waiting now would each wait out its time-out in turn.
        std::vector<Waiting> waiting(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
        queue_.clear();
        lock.unlock();
        for (auto& w : waiting) w.error = away;
        Answer(waiting);
        lock.lock();
    }
}

std::exception_ptr UploadWriter::WriteBatch(std::vector<Waiting>& batch) {
    auto unavailable = [](const std::exception_ptr& e) {
        try {
            std::rethrow_exception(e);
        } catch (const StorageUnavailable&) {
            return true;
        } catch (...) {
            return false;
        }
    };
    // The storage did not answer: every upload of the batch fails with it.
    auto away = [&](const std::exception_ptr& e) {
        for (auto& w : batch)
            if (!w.error) w.error = e;
        return e;
    };
    std::vector<const Upload*> rows;
    rows.reserve(batch.size());
    for (const auto& w : batch) rows.push_back(&w.upload);
    try {
        write_(rows);
        return nullptr;
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        if (unavailable(e)) return away(e);
        if (batch.size() == 1) {
            batch.front().error = e;
            return nullptr;
        }
    }
    // One bad upload must not fail the others: each is tried again on its own.
    for (auto& w : batch) {
        try {
            write_({&w.upload});
        } catch (...) {
            w.error = std::current_exception();
            if (unavailable(w.error)) return away(w.error);
        }
    }
    return nullptr;
}

void UploadWriter::Answer(std::vector<Waiting>& batch) {
    for (auto& w : batch) {
        try {
            w.done(w.upload, w.error);
        } catch (...) {
            // Only the request is lost (its connection closes with the callback); the writer goes on.
        }
    }
    batch.clear();  // the callbacks (and the connections they hold) go now, not at the next batch
}

}  // namespace server
