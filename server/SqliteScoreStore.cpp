// SQLite storage: prepared statements with bound parameters, one connection behind a lock.
#include "SqliteScoreStore.h"

#include <sqlite3.h>

#include <stdexcept>

#include "Schema.h"

namespace server {
namespace {

// Binds by the parameter's name, since SQLite numbers "$N" names by first appearance.
void Bind(sqlite3_stmt* st, const char* name, const std::string& v) {
    int i = sqlite3_bind_parameter_index(st, name);
    if (i > 0) sqlite3_bind_text(st, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}
void Bind(sqlite3_stmt* st, const char* name, std::int64_t v) {
    int i = sqlite3_bind_parameter_index(st, name);
    if (i > 0) sqlite3_bind_int64(st, i, v);
}

}  // namespace

SqliteScoreStore::SqliteScoreStore(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open SQLite database " + path + ": " + msg);
    }
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA journal_mode=WAL");
    // WAL with NORMAL keeps every committed upload across a crash of the server; only a
    // power cut can lose the last transactions.
    Exec("PRAGMA synchronous=NORMAL");
    Exec("BEGIN");
    for (const char* sql : schema::kTables) Exec(sql);
    sqlite3_stmt* v = Prepare("SELECT COUNT(*) FROM schema_version");
    bool empty = sqlite3_step(v) == SQLITE_ROW && sqlite3_column_int64(v, 0) == 0;
    sqlite3_finalize(v);
    if (empty) Exec("INSERT INTO schema_version (version) VALUES (1)");
    Exec("COMMIT");
    insertUpload_ = Prepare(schema::kInsertUpload);
    upsertDaily_ = Prepare(schema::kUpsertDaily);
    upsertAllTime_ = Prepare(schema::kUpsertAllTime);
    board_ = Prepare(schema::kBoard);
    allTime_ = Prepare(schema::kAllTime);
    count_ = Prepare(schema::kCount);
}

SqliteScoreStore::~SqliteScoreStore() {
    for (auto* st : {insertUpload_, upsertDaily_, upsertAllTime_, board_, allTime_, count_}) sqlite3_finalize(st);
    sqlite3_close(db_);
}

void SqliteScoreStore::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error(std::string("SQLite: ") + msg);
    }
}

sqlite3_stmt* SqliteScoreStore::Prepare(const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_));
    return st;
}

void SqliteScoreStore::AddUpload(const std::string& game, const std::string& name, const std::string& device,
                                 std::int64_t score, std::int64_t atMs) {
    std::lock_guard lock(mutex_);
    Exec("BEGIN IMMEDIATE");
    try {
        auto run = [&](sqlite3_stmt* st) {
            if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_));
            sqlite3_reset(st);
        };
        for (sqlite3_stmt* st : {insertUpload_, upsertAllTime_}) {
            sqlite3_reset(st);
            Bind(st, "$1", game);
            Bind(st, "$2", name);
            Bind(st, "$3", device);
            Bind(st, "$4", score);
            Bind(st, "$5", atMs);
            run(st);
        }
        sqlite3_reset(upsertDaily_);
        Bind(upsertDaily_, "$1", game);
        Bind(upsertDaily_, "$2", DayOf(atMs));
        Bind(upsertDaily_, "$3", name);
        Bind(upsertDaily_, "$4", device);
        Bind(upsertDaily_, "$5", score);
        Bind(upsertDaily_, "$6", atMs);
        run(upsertDaily_);
        Exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::vector<BoardEntry> SqliteScoreStore::Read(sqlite3_stmt* st) {
    std::vector<BoardEntry> out;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto text = [&](int c) {
            auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, c)));
        };
        out.push_back({text(0), text(1), sqlite3_column_int64(st, 2)});
    }
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_));
    return out;
}

std::vector<BoardEntry> SqliteScoreStore::Board(const std::string& game, std::int64_t firstDay, std::int64_t lastDay,
                                                int limit) {
    std::lock_guard lock(mutex_);
    sqlite3_reset(board_);
    Bind(board_, "$1", game);
    Bind(board_, "$2", firstDay);
    Bind(board_, "$3", lastDay);
    Bind(board_, "$4", std::int64_t{limit});
    return Read(board_);
}

std::vector<BoardEntry> SqliteScoreStore::AllTime(const std::string& game, int limit) {
    std::lock_guard lock(mutex_);
    sqlite3_reset(allTime_);
    Bind(allTime_, "$1", game);
    Bind(allTime_, "$2", std::int64_t{limit});
    return Read(allTime_);
}

std::int64_t SqliteScoreStore::UploadCount(const std::string& game) {
    std::lock_guard lock(mutex_);
    sqlite3_reset(count_);
    Bind(count_, "$1", game);
    std::int64_t n = sqlite3_step(count_) == SQLITE_ROW ? sqlite3_column_int64(count_, 0) : 0;
    sqlite3_reset(count_);
    return n;
}

}  // namespace server
