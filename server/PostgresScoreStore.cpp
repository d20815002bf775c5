// PostgreSQL storage: a small pool of connections, every statement prepared with parameters.
#include "PostgresScoreStore.h"

#include <pqxx/pqxx>

#include "Schema.h"

namespace server {
namespace {

void PrepareAll(pqxx::connection& c) {
    c.prepare("insert_upload", schema::kInsertUpload);
    c.prepare("upsert_daily", schema::kUpsertDaily);
    c.prepare("upsert_alltime", schema::kUpsertAllTime);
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

std::vector<BoardEntry> Rows(const pqxx::result& r) {
    std::vector<BoardEntry> out;
    out.reserve(r.size());
    for (const auto& row : r) out.push_back({row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<std::int64_t>(),
                                     row[3].as<std::int64_t>()});
    return out;
}

}  // namespace

class PostgresScoreStore::Lease {
public:
    explicit Lease(PostgresScoreStore& s) : store_(s), c_(s.Take()) {}
    ~Lease() {
        // A broken connection is replaced on the next request instead of being reused.
        if (c_ && c_->is_open()) store_.Give(std::move(c_));
        else store_.Give(nullptr);
    }
    pqxx::connection& operator*() {
        if (!c_ || !c_->is_open()) {
            c_ = std::make_unique<pqxx::connection>(store_.uri_);
            PrepareAll(*c_);
        }
        return *c_;
    }

private:
    PostgresScoreStore& store_;
    std::unique_ptr<pqxx::connection> c_;
};

PostgresScoreStore::PostgresScoreStore(const std::string& uri, int connections) : uri_(uri) {
    auto first = std::make_unique<pqxx::connection>(uri_);
    {
        pqxx::work w(*first);
        // One server at a time creates or migrates the schema.
        w.exec("SELECT pg_advisory_xact_lock(7878)");
        for (const char* sql : schema::kTables) w.exec(sql);
        if (w.exec("SELECT COUNT(*) FROM schema_version")[0][0].as<long>() == 0)
            w.exec("INSERT INTO schema_version (version) VALUES (1)");
        w.commit();
    }
    PrepareAll(*first);
    idle_.push_back(std::move(first));
    for (int i = 1; i < connections; ++i) {
        auto c = std::make_unique<pqxx::connection>(uri_);
        PrepareAll(*c);
        idle_.push_back(std::move(c));
    }
}

PostgresScoreStore::~PostgresScoreStore() = default;

std::unique_ptr<pqxx::connection> PostgresScoreStore::Take() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [&] { return !idle_.empty(); });
    auto c = std::move(idle_.back());
    idle_.pop_back();
    return c;
}

void PostgresScoreStore::Give(std::unique_ptr<pqxx::connection> c) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(c));
    }
    available_.notify_one();
}

void PostgresScoreStore::AddUpload(const std::string& game, const std::string& name, const std::string& device,
                                   std::int64_t score, std::int64_t atMs) {
    Lease lease(*this);
    pqxx::work w(*lease);
    w.exec_prepared("insert_upload", game, name, device, score, atMs);
    w.exec_prepared("upsert_daily", game, DayOf(atMs), name, device, score, atMs);
    w.exec_prepared("upsert_alltime", game, name, device, score, atMs);
    w.commit();
}

std::vector<BoardEntry> PostgresScoreStore::Board(const std::string& game, std::int64_t firstDay,
                                                  std::int64_t lastDay, int limit) {
    Lease lease(*this);
    pqxx::read_transaction r(*lease);
    return Rows(r.exec_prepared("board", game, firstDay, lastDay, limit));
}

std::vector<BoardEntry> PostgresScoreStore::AllTime(const std::string& game, int limit) {
    Lease lease(*this);
    pqxx::read_transaction r(*lease);
    return Rows(r.exec_prepared("alltime", game, limit));
}

std::optional<PlayerRank> PostgresScoreStore::Rank(const std::string& game, std::int64_t firstDay,
                                                   std::int64_t lastDay, const std::string& name,
                                                   const std::string& device) {
    Lease lease(*this);
    pqxx::read_transaction r(*lease);
    return RankOf(r.exec_prepared("rank", game, firstDay, lastDay, name, device));
}

std::optional<PlayerRank> PostgresScoreStore::AllTimeRank(const std::string& game, const std::string& name,
                                                          const std::string& device) {
    Lease lease(*this);
    pqxx::read_transaction r(*lease);
    return RankOf(r.exec_prepared("alltime_rank", game, name, device));
}

std::int64_t PostgresScoreStore::UploadCount(const std::string& game) {
    Lease lease(*this);
    pqxx::read_transaction r(*lease);
    return r.exec_prepared("count", game)[0][0].as<std::int64_t>();
}

}  // namespace server
