// SQLite storage: prepared statements with bound parameters; uploads group-committed by the
// writer's thread, boards read on pooled connections, checkpoints on a thread of their own.
#include "SqliteScoreStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "Schema.h"

namespace server {
namespace {

std::int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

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

// One connection and its statements, used by one thread at a time.
class SqliteScoreStore::Connection {
public:
    explicit Connection(const std::string& path) {
        // Each connection is guarded by the store, so SQLite's own mutex is not needed.
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            throw std::runtime_error("cannot open SQLite database " + path + ": " + msg);
        }
        sqlite3_busy_timeout(db, 5000);
    }
    ~Connection() {
        for (auto* st : {insertUpload, upsertDaily, upsertAllTime, board, allTime, count, rank, allTimeRank})
            sqlite3_finalize(st);
        sqlite3_close(db);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "unknown error";
            sqlite3_free(err);
            throw std::runtime_error(std::string("SQLite: ") + msg);
        }
    }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) Fail();
        return st;
    }
    [[noreturn]] void Fail() { throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db)); }
    void Run(sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) Fail();
    }
    std::vector<BoardEntry> Read(sqlite3_stmt* st) {
        std::vector<BoardEntry> out;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            auto text = [&](int c) {
                auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, c)));
            };
            out.push_back({text(0), text(1), sqlite3_column_int64(st, 2), sqlite3_column_int64(st, 3)});
        }
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) Fail();
        return out;
    }
    void PrepareWrites() {
        insertUpload = Prepare(schema::InsertUploads().c_str());
        upsertDaily = Prepare(schema::UpsertDaily().c_str());
        upsertAllTime = Prepare(schema::UpsertAllTime().c_str());
    }
    void PrepareReads() {
        board = Prepare(schema::kBoard);
        allTime = Prepare(schema::kAllTime);
        count = Prepare(schema::kCount);
        rank = Prepare(schema::kRank);
        allTimeRank = Prepare(schema::kAllTimeRank);
    }
    // The one row of a rank query, or nothing.
    std::optional<PlayerRank> ReadRank(sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        std::optional<PlayerRank> out;
        if (rc == SQLITE_ROW) out = PlayerRank{sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 0)};
        sqlite3_reset(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail();
        return out;
    }

    sqlite3* db = nullptr;
    sqlite3_stmt* insertUpload = nullptr;
    sqlite3_stmt* upsertDaily = nullptr;
    sqlite3_stmt* upsertAllTime = nullptr;
    sqlite3_stmt* board = nullptr;
    sqlite3_stmt* allTime = nullptr;
    sqlite3_stmt* count = nullptr;
    sqlite3_stmt* rank = nullptr;
    sqlite3_stmt* allTimeRank = nullptr;
};

// A reader connection lent to one call.
class SqliteScoreStore::ReadLease {
public:
    explicit ReadLease(SqliteScoreStore& s) : store_(s) {
        std::unique_lock lock(s.readMutex_);
        s.readerFree_.wait(lock, [&] { return !s.readers_.empty(); });
        c_ = std::move(s.readers_.back());
        s.readers_.pop_back();
    }
    ~ReadLease() {
        {
            std::lock_guard lock(store_.readMutex_);
            store_.readers_.push_back(std::move(c_));
        }
        store_.readerFree_.notify_one();
    }
    Connection* operator->() { return c_.get(); }

private:
    SqliteScoreStore& store_;
    std::unique_ptr<Connection> c_;
};

namespace {
// The writer, the readers and the checkpointer each open the path; an in-memory database
// would give each of them an empty one of its own.
const std::string& SharedPath(const std::string& path) {
    if (path.empty() || path == ":memory:" || path.rfind("file::memory:", 0) == 0)
        throw std::runtime_error("SQLite: an in-memory database cannot be shared by the server's connections; "
                                 "give the database a file path");
    return path;
}
}  // namespace

SqliteScoreStore::SqliteScoreStore(const std::string& path, int readers, std::size_t queueCapacity)
    : writer_(std::make_unique<Connection>(SharedPath(path))) {
    Connection& w = *writer_;
    w.Exec("PRAGMA journal_mode=WAL");
    // Under WAL, NORMAL syncs at checkpoints rather than at each commit: a crash of the
    // server loses nothing committed, only a power cut can lose the last transactions,
    // and the file is never left damaged.
    w.Exec("PRAGMA synchronous=NORMAL");
    w.Exec("PRAGMA wal_autocheckpoint=0");
    w.Exec(("PRAGMA journal_size_limit=" + std::to_string(kLogKeptBytes)).c_str());
    CreateSchema();
    w.PrepareWrites();
    for (int i = 0; i < std::max(readers, 1); ++i) {
        auto r = std::make_unique<Connection>(path);
        r->PrepareReads();
        readers_.push_back(std::move(r));
    }
    checkpointer_ = std::make_unique<Connection>(path);
    // A connection that has never read the database has not opened its log either, and a
    // checkpoint through it copies nothing and still reports success.
    checkpointer_->Exec("SELECT COUNT(*) FROM schema_version");
    // An idle copy waits a little for a reader; it never holds up a writer for long.
    sqlite3_busy_timeout(checkpointer_->db, 200);
    sqlite3_wal_hook(
        w.db,
        [](void* self, sqlite3*, const char*, int pages) {
            auto* store = static_cast<SqliteScoreStore*>(self);
            store->logPages_ = pages;
            store->committedSinceEmpty_ = true;
            store->lastCommitMs_ = SteadyMs();
            if (pages >= kCheckpointPages) {
                {
                    std::lock_guard lock(store->checkpointMutex_);
                    store->checkpointDue_ = true;
                }
                store->checkpointWanted_.notify_one();
            }
            return SQLITE_OK;
        },
        this);
    checkpointThread_ = std::thread([this] { CheckpointLoop(); });
    uploads_.emplace([this](const std::vector<const Upload*>& batch) { WriteBatch(batch); }, kMaxBatch, queueCapacity);
}

void SqliteScoreStore::CreateSchema() {
    Connection& w = *writer_;
    w.Exec("BEGIN IMMEDIATE");
    try {
        w.Exec(schema::kVersionTable);
        sqlite3_stmt* v = w.Prepare(schema::kReadVersion);
        std::int64_t found = sqlite3_step(v) == SQLITE_ROW ? sqlite3_column_int64(v, 0) : 0;
        sqlite3_finalize(v);
        auto steps = schema::Pending(found);
        for (const auto& step : steps)
            for (const char* sql : step) w.Exec(sql);
        if (!steps.empty()) {
            w.Exec(schema::kClearVersion);
            w.Exec(("INSERT INTO schema_version (version) VALUES (" + std::to_string(schema::kVersion) + ")").c_str());
        }
        w.Exec("COMMIT");
    } catch (...) {
        sqlite3_exec(w.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SqliteScoreStore::CheckpointLoop() {
    std::unique_lock lock(checkpointMutex_);
    for (;;) {
        bool due = checkpointWanted_.wait_for(lock, std::chrono::milliseconds(kIdleMs / 4),
                                              [&] { return checkpointDue_ || checkpointStop_; });
        if (checkpointStop_) return;
        checkpointDue_ = false;
        // Idle: something was committed since the log was last emptied, and nothing lately.
        const bool idle = !due && committedSinceEmpty_ && SteadyMs() - lastCommitMs_ >= kIdleMs &&
                          committedSinceEmpty_.exchange(false);
        if (!due && !idle) continue;
        lock.unlock();
        // PASSIVE copies what it can without waiting for the writer or the readers; what it
        // leaves is copied next time. When idle, TRUNCATE copies all and empties the file.
        int rc;
        {
            std::lock_guard copying(checkpointRunning_);
            rc = sqlite3_wal_checkpoint_v2(checkpointer_->db, nullptr,
                                           idle ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        if (idle && rc == SQLITE_OK) logPages_ = 0;
        // A busy or failed idle copy is tried again at the next idle second.
        if (idle && rc != SQLITE_OK) committedSinceEmpty_ = true;
        lock.lock();
    }
}

SqliteScoreStore::~SqliteScoreStore() {
    uploads_.reset();  // what waits is written first, while the writer's connection is whole
    sqlite3_wal_hook(writer_->db, nullptr, nullptr);
    {
        std::lock_guard lock(checkpointMutex_);
        checkpointStop_ = true;
    }
    checkpointWanted_.notify_one();
    checkpointThread_.join();
}

void SqliteScoreStore::AddUploadAsync(Upload upload, Stored done) { uploads_->Add(std::move(upload), std::move(done)); }

void SqliteScoreStore::WriteBatch(const std::vector<const Upload*>& batch) {
    Connection& w = *writer_;
    if (logPages_ >= kLogCeilingPages) {
        // RESTART waits (by the busy timeout) for the readers and the copying thread,
        // copies everything, and makes this batch's commit start the log over.
        // Only one checkpoint runs at a time, and SQLite does not wait for another one.
        std::lock_guard copying(checkpointRunning_);
        sqlite3_wal_checkpoint_v2(w.db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    }
    w.Exec("BEGIN IMMEDIATE");
    try {
        for (const Upload* u : batch) {
            for (sqlite3_stmt* st : {w.insertUpload, w.upsertAllTime}) {
                Bind(st, "$1", u->game);
                Bind(st, "$2", u->name);
                Bind(st, "$3", u->device);
                Bind(st, "$4", u->score);
                Bind(st, "$5", u->atMs);
                w.Run(st);
            }
            Bind(w.upsertDaily, "$1", u->game);
            Bind(w.upsertDaily, "$2", DayOf(u->atMs));
            Bind(w.upsertDaily, "$3", u->name);
            Bind(w.upsertDaily, "$4", u->device);
            Bind(w.upsertDaily, "$5", u->score);
            Bind(w.upsertDaily, "$6", u->atMs);
            w.Run(w.upsertDaily);
        }
        w.Exec("COMMIT");
    } catch (...) {
        sqlite3_exec(w.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::vector<BoardEntry> SqliteScoreStore::Board(const std::string& game, std::int64_t firstDay, std::int64_t lastDay,
                                                int limit) {
    ReadLease c(*this);
    Bind(c->board, "$1", game);
    Bind(c->board, "$2", firstDay);
    Bind(c->board, "$3", lastDay);
    Bind(c->board, "$4", std::int64_t{limit});
    return c->Read(c->board);
}

std::vector<BoardEntry> SqliteScoreStore::AllTime(const std::string& game, int limit) {
    ReadLease c(*this);
    Bind(c->allTime, "$1", game);
    Bind(c->allTime, "$2", std::int64_t{limit});
    return c->Read(c->allTime);
}

std::optional<PlayerRank> SqliteScoreStore::Rank(const std::string& game, std::int64_t firstDay, std::int64_t lastDay,
                                                 const std::string& name, const std::string& device) {
    ReadLease c(*this);
    Bind(c->rank, "$1", game);
    Bind(c->rank, "$2", firstDay);
    Bind(c->rank, "$3", lastDay);
    Bind(c->rank, "$4", name);
    Bind(c->rank, "$5", device);
    return c->ReadRank(c->rank);
}

std::optional<PlayerRank> SqliteScoreStore::AllTimeRank(const std::string& game, const std::string& name,
                                                        const std::string& device) {
    ReadLease c(*this);
    Bind(c->allTimeRank, "$1", game);
    Bind(c->allTimeRank, "$2", name);
    Bind(c->allTimeRank, "$3", device);
    return c->ReadRank(c->allTimeRank);
}

std::int64_t SqliteScoreStore::UploadCount(const std::string& game) {
    ReadLease c(*this);
    Bind(c->count, "$1", game);
    int rc = sqlite3_step(c->count);
    std::int64_t n = rc == SQLITE_ROW ? sqlite3_column_int64(c->count, 0) : 0;
    sqlite3_reset(c->count);
    if (rc != SQLITE_ROW) c->Fail();
    return n;
}

void SqliteScoreStore::Ping() {
    ReadLease c(*this);
    sqlite3_stmt* st = c->Prepare("SELECT COUNT(*) FROM schema_version");
    int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) c->Fail();
}

}  // namespace server
