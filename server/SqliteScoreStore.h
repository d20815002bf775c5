// Score storage in one SQLite file, in WAL mode: one writer that commits uploads in groups,
// and a pool of reader connections that WAL lets run beside it.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "ScoreStore.h"

namespace server {

class SqliteScoreStore : public ScoreStore {
public:
    static constexpr int kDefaultReaders = 4;
    // Uploads waiting together are written in one transaction of at most this many.
    static constexpr std::size_t kMaxBatch = 256;

    explicit SqliteScoreStore(const std::string& path, int readers = kDefaultReaders);
    ~SqliteScoreStore() override;

    // Returns once the upload is committed, possibly together with others queued meanwhile.
    void AddUpload(const std::string& game, const std::string& name, const std::string& device, std::int64_t score,
                   std::int64_t atMs) override;
    std::vector<BoardEntry> Board(const std::string& game, std::int64_t firstDay, std::int64_t lastDay,
                                  int limit) override;
    std::vector<BoardEntry> AllTime(const std::string& game, int limit) override;
    std::int64_t UploadCount(const std::string& game) override;

private:
    class Connection;
    class ReadLease;
    struct Upload;

    void WriteBatch(const std::vector<Upload*>& batch);

    std::unique_ptr<Connection> writer_;
    // Uploads queued for the next transaction; `writing_` while one thread writes a batch.
    std::mutex queueMutex_;
    std::condition_variable batchDone_;
    std::vector<Upload*> queue_;
    bool writing_ = false;

    std::mutex readMutex_;
    std::condition_variable readerFree_;
    std::vector<std::unique_ptr<Connection>> readers_;
};

}  // namespace server
