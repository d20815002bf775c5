// The uploads waiting for a store's writer: threads of its own take them in batches, have
// each batch written in one transaction and then answer every upload in it, so no request
// thread ever waits for the storage.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "ScoreStore.h"

namespace server {

class UploadWriter {
public:
    // Writes the uploads in one transaction, or throws and keeps none of them.
    using Write = std::function<void(const std::vector<const Upload*>& batch)>;

    // Starts `writers` threads, each writing one batch of at most `maxBatch` uploads at a
    // time through `write` (one thread keeps the uploads' order); at most `capacity` uploads
    // wait besides the batches being written.
    UploadWriter(Write write, std::size_t maxBatch, std::size_t capacity, int writers = 1);
    ~UploadWriter();
    UploadWriter(const UploadWriter&) = delete;
    UploadWriter& operator=(const UploadWriter&) = delete;

    // Queues the upload; when `capacity` already wait (or the writer has stopped) answers
    // it at once, on the caller's thread, with StorageUnavailable.
    void Add(Upload upload, ScoreStore::Stored done);
    // Writes and answers what waits, then ends the threads.
    void Stop();

private:
    struct Waiting {
        Upload upload;
        ScoreStore::Stored done;
        std::exception_ptr error;
    };
    void Loop();
    // Writes the batch, setting the error of each upload that was not kept. Returns the
    // failure when the storage did not answer, which the uploads still waiting would meet too.
    std::exception_ptr WriteBatch(std::vector<Waiting>& batch);
    static void Answer(std::vector<Waiting>& batch);

    const Write write_;
    const std::size_t maxBatch_, capacity_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Waiting> queue_;
    bool stop_ = false;
    std::atomic<std::size_t> queued_{0};  // the queue's length, read without the lock
    std::vector<std::thread> threads_;
};

}  // namespace server
