// PostgreSQL storage: a small pool of connections, every statement prepared with parameters,
// every wait bounded (connecting, the pool, each answer) so a stalled database means a quick
// refusal instead of requests that hang.
#include "PostgresScoreStore.h"

#include <sys/socket.h>

#include <algorithm>
#include <map>
#include <pqxx/pqxx>
#include <tuple>

#include "Schema.h"

namespace server {
namespace {

void PrepareAll(pqxx::connection& c) {
    c.prepare("board", schema::kBoard);
    c.prepare("alltime", schema::kAllTime);
    c.prepare("count", schema::kCount);
    c.prepare("rank", schema::kRank);
    c.prepare("alltime_rank", schema::kAllTimeRank);
}

std::optional<PlayerRank> RankOf(const pqxx::result& r) {
    if (r.empty()) return std::nullopt;
    return PlayerRank{r[0][1].as<std::int64_t>(), r[0][0].as<std::int64_t>()};
}

// Columns are read by position as name, device, score and time, the order of BoardEntry's fields,
// so the board queries must select them in that order.
std::vector<BoardEntry> Rows(const pqxx::result& r) {
    std::vector<BoardEntry> out;
    out.reserve(r.size());
    for (const auto& row : r) out.push_back({row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<std::int64_t>(),
                                     row[3].as<std::int64_t>()});
    return out;
}

// A player's best among the batch's uploads, which is what their upserts one by one would
// leave: the higher score, for an equal score the earlier time.
void KeepBest(const Upload*& best, const Upload* u) {
    if (!best || u->score > best->score || (u->score == best->score && u->atMs < best->atMs)) best = u;
}

// Batches of up to this many uploads, each from a player of its own (the usual ones), have
// their statement prepared on each connection, one a size; the others are sent with their
// parameters each time.
constexpr int kPreparedRows = 64;

// The batch in one statement: every upload a row, each player's best of a day and of all
// time once. The players come in key order, so two servers writing the same players at
// once lock their rows in one order and never deadlock.
void WriteRows(pqxx::connection& c, const std::vector<const Upload*>& batch) {
    std::map<std::tuple<std::string_view, std::int64_t, std::string_view, std::string_view>, const Upload*> daily;
    std::map<std::tuple<std::string_view, std::string_view, std::string_view>, const Upload*> allTime;
    for (const Upload* u : batch) {
        KeepBest(daily[{u->game, DayOf(u->atMs), u->name, u->device}], u);
        KeepBest(allTime[{u->game, u->name, u->device}], u);
    }
    std::vector<std::string> p;
    p.reserve(batch.size() * 16);
    for (const Upload* u : batch)
        for (std::string v : {u->game, u->name, u->device, std::to_string(u->score), std::to_string(u->atMs)})
            p.push_back(std::move(v));
    for (const auto& [key, u] : daily)
        for (std::string v : {u->game, std::to_string(DayOf(u->atMs)), u->name, u->device, std::to_string(u->score),
                              std::to_string(u->atMs)})
            p.push_back(std::move(v));
    for (const auto& [key, u] : allTime)
        for (std::string v : {u->game, u->name, u->device, std::to_string(u->score), std::to_string(u->atMs)})
            p.push_back(std::move(v));
    const int rows = int(batch.size()), days = int(daily.size()), players = int(allTime.size());
    const std::string sql = schema::WriteBatch(rows, days, players);
    pqxx::nontransaction n(c);
    if (rows <= kPreparedRows && days == rows && players == rows) {
        // Defining it again with the same text is nothing; it reaches the server at first use.
        const std::string name = "write_batch_" + std::to_string(rows);
        c.prepare(name, sql);
        n.exec_prepared(name, pqxx::prepare::make_dynamic_params(p));
    } else {
        n.exec_params(sql, pqxx::prepare::make_dynamic_params(p));
    }
}

// The URI with a connect time-out, unless it names one already.
std::string WithConnectTimeout(const std::string& uri, int seconds) {
    if (uri.find("connect_timeout") != std::string::npos) return uri;
    const std::string param = "connect_timeout=" + std::to_string(seconds);
    if (uri.rfind("postgresql://", 0) == 0 || uri.rfind("postgres://", 0) == 0)
        return uri + (uri.find('?') == std::string::npos ? "?" : "&") + param;
    return uri + " " + param;
}

}  // namespace

class PostgresScoreStore::Lease {
public:
    explicit Lease(PostgresScoreStore& s) : store_(s), c_(s.Take()) {}
    ~Lease() {
        // A broken connection is replaced on the next request instead of being reused.
        if (c_ && c_->is_open() && !broken_) store_.Give(std::move(c_));
        else store_.Give(nullptr);
    }
    pqxx::connection& operator*() {
        if (!c_ || !c_->is_open()) c_ = store_.Connect();
        return *c_;
    }
    void Broken() { broken_ = true; }

private:
    PostgresScoreStore& store_;
    std::unique_ptr<pqxx::connection> c_;
    bool broken_ = false;
};

PostgresScoreStore::PostgresScoreStore(const std::string& uri, int connections, std::size_t queueCapacity)
    : uri_(WithConnectTimeout(uri, kConnectTimeoutS)) {
    auto first = std::make_unique<pqxx::connection>(uri_);
    {
        pqxx::work w(*first);
        // One server at a time creates or migrates the schema.
        w.exec("SELECT pg_advisory_xact_lock(7878)");
        w.exec(schema::kVersionTable);
        auto steps = schema::Pending(w.exec(schema::kReadVersion)[0][0].as<std::int64_t>());
        for (const auto& step : steps)
            for (const char* sql : step) w.exec(sql);
        if (!steps.empty()) {
            w.exec(schema::kClearVersion);
            w.exec("INSERT INTO schema_version (version) VALUES (" + std::to_string(schema::kVersion) + ")");
        }
        w.commit();
    }
    first->set_variable("statement_timeout", std::to_string(kStatementTimeoutMs));
    PrepareAll(*first);
    idle_.push_back(std::move(first));
    for (int i = 1; i < connections; ++i) idle_.push_back(Connect());
    watchThread_ = std::thread([this] { WatchLoop(); });
    // Half the pool at most, so that reads still find a connection while batches are written.
    const int writers = std::clamp(connections / 2, 1, kWriters);
    uploads_.emplace([this](const std::vector<const Upload*>& batch) { WriteBatch(batch); }, kMaxBatch, queueCapacity,
                     writers);
}

PostgresScoreStore::~PostgresScoreStore() {
    uploads_.reset();  // what waits is written first, under the watch
    {
        std::lock_guard lock(watchMutex_);
        watchStop_ = true;
    }
    watchWake_.notify_one();
    watchThread_.join();
}

std::unique_ptr<pqxx::connection> PostgresScoreStore::Connect() {
    auto c = std::make_unique<pqxx::connection>(uri_);
    c->set_variable("statement_timeout", std::to_string(kStatementTimeoutMs));
    PrepareAll(*c);
    return c;
}

std::unique_ptr<pqxx::connection> PostgresScoreStore::Take() {
    std::unique_lock lock(mutex_);
    if (!available_.wait_for(lock, std::chrono::milliseconds(kPoolWaitMs), [&] { return !idle_.empty(); }))
        throw StorageUnavailable("PostgreSQL: no connection came free in time");
    auto c = std::move(idle_.back());
    idle_.pop_back();
    return c;
}

void PostgresScoreStore::Give(std::unique_ptr<pqxx::connection> c) {
    {
        std::lock_guard lock(mutex_);
        // Null is stored as well: it keeps the slot in circulation and wakes a waiter, who then
        // reconnects.
        idle_.push_back(std::move(c));
    }
    available_.notify_one();
}

void PostgresScoreStore::WatchLoop() {
    std::unique_lock lock(watchMutex_);
    while (!watchStop_) {
        auto next = Clock::time_point::max();
        const auto now = Clock::now();
        for (auto& [fd, deadline] : watched_) {
            // Shutting the socket down (not closing it) leaves the descriptor to its owner.
            if (deadline <= now) {
                ::shutdown(fd, SHUT_RDWR);
                deadline = Clock::time_point::max();
            }
            next = std::min(next, deadline);
        }
        if (next == Clock::time_point::max()) watchWake_.wait(lock);
        else watchWake_.wait_until(lock, next);
    }
}

template <typename Body>
auto PostgresScoreStore::Run(Body&& body) {
    Lease lease(*this);
    int fd = -1;
    auto unwatch = [&] {
        if (fd < 0) return;
        std::lock_guard lock(watchMutex_);
        watched_.erase(fd);
        fd = -1;
    };
    try {
        pqxx::connection& c = *lease;
        fd = c.sock();
        {
            std::lock_guard lock(watchMutex_);
            watched_[fd] = Clock::now() + std::chrono::milliseconds(kAnswerDeadlineMs);
        }
        watchWake_.notify_one();
        auto result = body(c);
        unwatch();
        return result;
    } catch (const pqxx::broken_connection& e) {
        unwatch();
        lease.Broken();
        throw StorageUnavailable(std::string("PostgreSQL: ") + e.what());
    } catch (const pqxx::sql_error& e) {
        unwatch();
        // 57014: cancelled by the statement time-out; 57P01..57P03: the server is going away.
        if (e.sqlstate().rfind("57", 0) == 0) throw StorageUnavailable(std::string("PostgreSQL: ") + e.what());
        throw;
    } catch (const pqxx::in_doubt_error& e) {
        unwatch();
        lease.Broken();
        throw StorageUnavailable(std::string("PostgreSQL: ") + e.what());
    } catch (...) {
        unwatch();
        throw;
    }
}

void PostgresScoreStore::AddUploadAsync(Upload upload, Stored done) {
    uploads_->Add(std::move(upload), std::move(done));
}

void PostgresScoreStore::WriteBatch(const std::vector<const Upload*>& batch) {
    Run([&](pqxx::connection& c) {
        WriteRows(c, batch);
        return 0;
    });
}

std::vector<BoardEntry> PostgresScoreStore::Board(const std::string& game, std::int64_t firstDay,
                                                  std::int64_t lastDay, int limit) {
    return Run([&](pqxx::connection& c) {
        pqxx::read_transaction r(c);
        return Rows(r.exec_prepared("board", game, firstDay, lastDay, limit));
    });
}

std::vector<BoardEntry> PostgresScoreStore::AllTime(const std::string& game, int limit) {
    return Run([&](pqxx::connection& c) {
        pqxx::read_transaction r(c);
        return Rows(r.exec_prepared("alltime", game, limit));
    });
}

std::optional<PlayerRank> PostgresScoreStore::Rank(const std::string& game, std::int64_t firstDay,
                                                   std::int64_t lastDay, const std::string& name,
                                                   const std::string& device) {
    return Run([&](pqxx::connection& c) {
        pqxx::read_transaction r(c);
        return RankOf(r.exec_prepared("rank", game, firstDay, lastDay, name, device));
    });
}

std::optional<PlayerRank> PostgresScoreStore::AllTimeRank(const std::string& game, const std::string& name,
                                                          const std::string& device) {
    return Run([&](pqxx::connection& c) {
        pqxx::read_transaction r(c);
        return RankOf(r.exec_prepared("alltime_rank", game, name, device));
    });
}

std::int64_t PostgresScoreStore::UploadCount(const std::string& game) {
    return Run([&](pqxx::connection& c) {
        pqxx::read_transaction r(c);
        return r.exec_prepared("count", game)[0][0].as<std::int64_t>();
    });
}

void PostgresScoreStore::Ping() {
    Run([&](pqxx::connection& c) {
        pqxx::nontransaction n(c);
        n.exec("SELECT 1");
        return 0;
    });
}

}  // namespace server
