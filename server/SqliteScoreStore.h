// Score storage in one SQLite file, in WAL mode: uploads committed in groups by a writer
// thread, and a pool of reader connections beside it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "ScoreStore.h"
#include "UploadWriter.h"

namespace server {

class SqliteScoreStore : public ScoreStore {
public:
    static constexpr int kDefaultReaders = 4;
    // Uploads that waited together are written in one transaction of at most this many.
    static constexpr std::size_t kMaxBatch = 256;
    // The write-ahead log is copied into the database by a thread of its own once it holds
    // this many pages (4 MiB of 4 KiB pages), so the copy never holds up the writer.
    static constexpr int kCheckpointPages = 1000;
    // Uploads that never pause keep the log from starting over: the log starts over only
    // when a write begins with every page copied, and under a stream each copy ends behind
    // the latest commit. At this many pages the writer copies everything itself (waiting
    // for the readers), so the next commit starts the log over. Bounds it at about 16 MiB.
    static constexpr int kLogCeilingPages = 4000;
    // A log that starts over is cut back to this size.
    static constexpr int kLogKeptBytes = 4 << 20;
    // After this long without a commit the log is copied whole and emptied.
    static constexpr int kIdleMs = 1000;

    // At most `queueCapacity` uploads wait for the writer; beyond, they are refused.
    explicit SqliteScoreStore(const std::string& path, int readers = kDefaultReaders,
                              std::size_t queueCapacity = kDefaultQueueCapacity);
    ~SqliteScoreStore() override;

    // Committed together with the others that waited meanwhile.
    void AddUploadAsync(Upload upload, Stored done) override;
    std::vector<BoardEntry> Board(const std::string& game, std::int64_t firstDay, std::int64_t lastDay,
                                  int limit) override;
    std::vector<BoardEntry> AllTime(const std::string& game, int limit) override;
    std::optional<PlayerRank> Rank(const std::string& game, std::int64_t firstDay, std::int64_t lastDay,
                                   const std::string& name, const std::string& device) override;
    std::optional<PlayerRank> AllTimeRank(const std::string& game, const std::string& name,
                                          const std::string& device) override;
    std::int64_t UploadCount(const std::string& game) override;
    void Ping() override;
    // Pages in the write-ahead log after the latest commit (0 once emptied).
    int LogPages() const { return logPages_; }

private:
    class Connection;
    class ReadLease;

    void CreateSchema();
    void CheckpointLoop();
    // One transaction on the writer's thread; throws (and keeps nothing) on a failure.
    void WriteBatch(const std::vector<const Upload*>& batch);

    std::unique_ptr<Connection> writer_;

    std::unique_ptr<Connection> checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWanted_;
    bool checkpointDue_ = false;
    bool checkpointStop_ = false;
    std::atomic<int> logPages_{0};
    std::atomic<bool> committedSinceEmpty_{false};
    std::atomic<std::int64_t> lastCommitMs_{0};  // steady clock
    std::thread checkpointThread_;
    std::mutex checkpointRunning_;  // held by whoever runs a checkpoint

    std::mutex readMutex_;
    std::condition_variable readerFree_;
    std::vector<std::unique_ptr<Connection>> readers_;

    // Started last and stopped first: its thread uses the writer's connection.
    std::optional<UploadWriter> uploads_;
};

}  // namespace server
