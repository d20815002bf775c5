// Score storage on PostgreSQL through libpqxx, for servers on more than one machine.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <pqxx/connection>
#include <thread>
#include <vector>

#include "ScoreStore.h"
#include "UploadWriter.h"

namespace server {

class PostgresScoreStore : public ScoreStore {
public:
    // The server cancels a statement after this long (statement_timeout), and a statement
    // that gets no answer at all (a frozen server) has its connection cut a little later.
    static constexpr int kStatementTimeoutMs = 2000;
    static constexpr int kAnswerDeadlineMs = 2500;
    // Seconds a new connection may take (libpq's connect_timeout, whose least is 2).
    static constexpr int kConnectTimeoutS = 2;
    // How long a request waits for a free pooled connection before it is answered 503.
    static constexpr int kPoolWaitMs = 2000;
    // Uploads that waited together are written in one transaction of at most this many, by
    // up to kWriters transactions at once (each on a pooled connection).
    static constexpr std::size_t kMaxBatch = 256;
    static constexpr int kWriters = 4;

    // `uri` is a libpq connection string or URI; `connections` are opened at once. At most
    // `queueCapacity` uploads wait for the writer; beyond, they are refused.
    PostgresScoreStore(const std::string& uri, int connections,
                       std::size_t queueCapacity = kDefaultQueueCapacity);
    ~PostgresScoreStore() override;

    // Each fails with StorageUnavailable when the database does not answer in time; an
    // upload also fails so when the batch before it found the database away.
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

private:
    // A connection lent to one request at a time.
    class Lease;
    using Clock = std::chrono::steady_clock;
    std::unique_ptr<pqxx::connection> Take();
    void Give(std::unique_ptr<pqxx::connection> c);
    std::unique_ptr<pqxx::connection> Connect();
    // Runs `body` on a leased connection with the answer deadline; storage failures
    // become StorageUnavailable.
    template <typename Body>
    auto Run(Body&& body);
    void WatchLoop();
    // One transaction on the writer's thread, with the answer deadline of every statement.
    void WriteBatch(const std::vector<const Upload*>& batch);

    std::string uri_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;

    // Sockets of statements under way and when each must have its answer; the watch cuts
    // (shuts down) a socket past its time, so the blocked call returns with an error.
    std::mutex watchMutex_;
    std::condition_variable watchWake_;
    std::map<int, Clock::time_point> watched_;
    bool watchStop_ = false;
    std::thread watchThread_;

    // Started last and stopped first: its thread leases the pool's connections.
    std::optional<UploadWriter> uploads_;
};

}  // namespace server
