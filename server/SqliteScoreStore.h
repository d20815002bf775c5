// Score storage in one SQLite file, in WAL mode.
#pragma once

#include <mutex>

#include "ScoreStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class SqliteScoreStore : public ScoreStore {
public:
    explicit SqliteScoreStore(const std::string& path);
    ~SqliteScoreStore() override;

    void AddUpload(const std::string& game, const std::string& name, const std::string& device, std::int64_t score,
                   std::int64_t atMs) override;
    std::vector<BoardEntry> Board(const std::string& game, std::int64_t firstDay, std::int64_t lastDay,
                                  int limit) override;
    std::vector<BoardEntry> AllTime(const std::string& game, int limit) override;
    std::int64_t UploadCount(const std::string& game) override;

private:
    void Exec(const char* sql);
    sqlite3_stmt* Prepare(const char* sql);
    std::vector<BoardEntry> Read(sqlite3_stmt* st);

    sqlite3* db_ = nullptr;
    std::mutex mutex_;  // one connection shared by the server's worker threads
    sqlite3_stmt* insertUpload_ = nullptr;
    sqlite3_stmt* upsertDaily_ = nullptr;
    sqlite3_stmt* upsertAllTime_ = nullptr;
    sqlite3_stmt* board_ = nullptr;
    sqlite3_stmt* allTime_ = nullptr;
    sqlite3_stmt* count_ = nullptr;
};

}  // namespace server
