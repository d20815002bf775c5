// Score storage on PostgreSQL through libpqxx, for servers on more than one machine.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <pqxx/connection>
#include <vector>

#include "ScoreStore.h"


namespace server {

class PostgresScoreStore : public ScoreStore {
public:
    // `uri` is a libpq connection string or URI; `connections` are opened at once.
    PostgresScoreStore(const std::string& uri, int connections);
    ~PostgresScoreStore() override;

    void AddUpload(const std::string& game, const std::string& name, const std::string& device, std::int64_t score,
                   std::int64_t atMs) override;
    std::vector<BoardEntry> Board(const std::string& game, std::int64_t firstDay, std::int64_t lastDay,
                                  int limit) override;
    std::vector<BoardEntry> AllTime(const std::string& game, int limit) override;
    std::optional<PlayerRank> Rank(const std::string& game, std::int64_t firstDay, std::int64_t lastDay,
                                   const std::string& name, const std::string& device) override;
    std::optional<PlayerRank> AllTimeRank(const std::string& game, const std::string& name,
                                          const std::string& device) override;
    std::int64_t UploadCount(const std::string& game) override;

private:
    // A connection lent to one request at a time.
    class Lease;
    std::unique_ptr<pqxx::connection> Take();
    void Give(std::unique_ptr<pqxx::connection> c);

    std::string uri_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
};

}  // namespace server
