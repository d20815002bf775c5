// Uploads wait for the storage's writer off the request threads, through the real server on
// 127.0.0.1 over real SQLite and PostgreSQL: "true01" only once the row is committed (and
// other requests answered meanwhile), a failed batch answers every upload waiting in it,
// a storage that stops answering answers those queued behind it too, and the queue's bound.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <pqxx/pqxx>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "StoreTest.h"
#include "engine/net/Url.h"
#include "support/LoopbackSocket.h"
#include "support/ServerProcess.h"
#include "support/TestEngine.h"
#include "util/ScoreWire.h"

namespace {

using testing_support::LoopbackSocket;
using testing_support::ParseReplies;
using testing_support::ServerProcess;
using Clock = std::chrono::steady_clock;

std::string UploadRequest(int n) {
    const std::string name = "W" + std::to_string(n), score = std::to_string(100 + n), device = "w-" + std::to_string(n);
    namespace wire = g::utils::score_wire;
    return "GET " + std::string(wire::kUploadPath) + "?" +
           wire::UploadQuery({"Tarnwhistle", name, score, "1.0", device}, eng::Url::Escape) +
           " HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n";
}

// A request on a connection of its own; its reply is read later, or looked for meanwhile.
class Pending {
public:
    Pending(int port, const std::string& request) : socket_(std::make_unique<LoopbackSocket>(port)) {
        socket_->Send(request);
    }
    // What came within `ms` (the server closes after each reply here).
    std::string Read(int ms) {
        got_ += socket_->ReadAll(ms);
        return got_;
    }
    // The reply's status and body, or 0 when none came within `ms`.
    std::pair<int, std::string> Reply(int ms) {
        auto replies = ParseReplies(Read(ms));
        return replies.empty() ? std::make_pair(0, std::string()) : std::make_pair(replies[0].status, replies[0].body);
    }

private:
    std::unique_ptr<LoopbackSocket> socket_;
    std::string got_;
};

// Another program holding the storage's write lock on `uploads`, as a long transaction
// would: the server's writer waits (SQLite by its busy time-out of 5 s, PostgreSQL by its
// statement time-out of 2 s). Within the lock it can make the storage refuse every upload.
class Blocker {
public:
    Blocker(const std::string& kind, const std::string& spec) : kind_(kind) {
        if (kind_ == "sqlite") {
            sqlite3_open(spec.substr(7).c_str(), &sqlite_);
            Sqlite("BEGIN IMMEDIATE");
        } else {
            pg_ = std::make_unique<pqxx::connection>(spec);
            work_ = std::make_unique<pqxx::work>(*pg_);
            work_->exec("LOCK TABLE uploads IN EXCLUSIVE MODE");
        }
    }
    ~Blocker() {
        Release();
        if (sqlite_) sqlite3_close(sqlite_);
    }
    void RefuseEveryUpload() {
        if (kind_ == "sqlite") {
            Sqlite("CREATE TRIGGER refuse BEFORE INSERT ON uploads BEGIN SELECT RAISE(ABORT, 'refused'); END");
        } else {
            work_->exec("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                        "LANGUAGE plpgsql");
            work_->exec("CREATE TRIGGER refuse BEFORE INSERT ON uploads FOR EACH ROW EXECUTE FUNCTION refuse()");
        }
    }
    void Release() {
        if (kind_ == "sqlite" && sqlite_ && !released_) Sqlite("COMMIT");
        if (work_ && !released_) work_->commit();
        released_ = true;
    }

private:
    void Sqlite(const char* sql) {
        char* err = nullptr;
        const int rc = sqlite3_exec(sqlite_, sql, nullptr, nullptr, &err);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (err ? err : "");
        sqlite3_free(err);
    }
    std::string kind_;
    sqlite3* sqlite_ = nullptr;
    std::unique_ptr<pqxx::connection> pg_;
    std::unique_ptr<pqxx::work> work_;
    bool released_ = false;
};

class UploadWriterTest : public testing_support::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        store.reset();  // the server opens the storage itself
        std::filesystem::create_directories(dir.path() + "/data");
    }
    // One request thread: with it waiting on the storage no other request would be answered.
    void Start(std::vector<std::string> extra = {}) {
        extra.insert(extra.end(), {"--quiet", "--threads", "1", "--uploads-per-minute", "1000"});
        server = std::make_unique<ServerProcess>(spec, dir.path() + "/data", extra, log());
        ASSERT_GT(server->port(), 0);
    }
    std::string log() const { return dir.path() + "/server.log"; }
    std::string LogText() const {
        std::ifstream in(log());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The rows another reader sees now (never waiting for the write lock).
    long Rows() {
        if (GetParam() == "postgresql") {
            pqxx::connection c(spec);
            pqxx::read_transaction r(c);
            return r.exec1("SELECT COUNT(*) FROM uploads")[0].as<long>();
        }
        sqlite3* db = nullptr;
        sqlite3_open_v2(spec.substr(7).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        long n = -1;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM uploads", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        return n;
    }

    std::unique_ptr<ServerProcess> server;
};

TEST_P(UploadWriterTest, AnUploadIsAnsweredOnlyOnceCommittedAndOtherRequestsAreAnsweredMeanwhile) {
    Start();
    auto blocker = std::make_unique<Blocker>(GetParam(), spec);
    Pending upload(server->port(), UploadRequest(1));
    // Held by the lock: no answer yet...
    EXPECT_EQ(upload.Read(400), "");
    // ...while the one request thread still answers a board, health and the catalogue.
    for (const char* target : {"/score/showuserstats.php?game=Tarnwhistle&period=alltime", "/health"}) {
        Pending read(server->port(), std::string("GET ") + target + " HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
        const auto t0 = Clock::now();
        EXPECT_EQ(read.Reply(1500).first, 200) << target;
        EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(1500)) << target;
    }
    EXPECT_EQ(upload.Read(0), "");
    EXPECT_EQ(Rows(), 0);
    blocker->Release();
    const auto [status, body] = upload.Reply(5000);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body, "true01");
    // Answered, so committed: another connection sees the row.
    EXPECT_EQ(Rows(), 1);
}

TEST_P(UploadWriterTest, AFailedBatchAnswersEveryUploadWaitingInItWithTheFailure) {
    Start();
    constexpr int kUploads = 6;
    std::vector<std::unique_ptr<Pending>> uploads;
    {
        Blocker blocker(GetParam(), spec);
        for (int i = 0; i < kUploads; ++i) uploads.push_back(std::make_unique<Pending>(server->port(), UploadRequest(i)));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (auto& u : uploads) EXPECT_EQ(u->Read(0), "");
        // Within the same transaction: the writer meets the refusal as soon as the lock goes.
        blocker.RefuseEveryUpload();
    }
    for (int i = 0; i < kUploads; ++i) {
        const auto [status, body] = uploads[std::size_t(i)]->Reply(10000);
        EXPECT_EQ(status, 500) << "upload " << i;
        EXPECT_EQ(body, "false storage unavailable") << "upload " << i;
    }
    EXPECT_EQ(Rows(), 0);
    // Each 500 is logged with its reason.
    std::istringstream lines(LogText());
    int logged = 0;
    for (std::string line; std::getline(lines, line);)
        logged += line.find(" 500 ") != std::string::npos && line.find("(storage: ") != std::string::npos &&
                  line.find("refused") != std::string::npos;
    EXPECT_EQ(logged, kUploads) << LogText();
}

// PostgreSQL's statement time-out: the batch under way and every upload queued behind it
// are a 503 within the time-out, not one time-out after another. (SQLite waits for its
// lock instead.)
class UploadWriterTimeOutTest : public UploadWriterTest {};

TEST_P(UploadWriterTimeOutTest, AStorageThatStopsAnsweringAnswersEveryQueuedUploadWith503) {
    Start();
    Blocker blocker(GetParam(), spec);
    std::vector<std::unique_ptr<Pending>> uploads;
    uploads.push_back(std::make_unique<Pending>(server->port(), UploadRequest(0)));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the first batch is under way
    const auto queuedAt = Clock::now();
    for (int i = 1; i < 8; ++i) uploads.push_back(std::make_unique<Pending>(server->port(), UploadRequest(i)));
    for (std::size_t i = 0; i < uploads.size(); ++i) {
        const auto [status, body] = uploads[i]->Reply(10000);
        EXPECT_EQ(status, 503) << "upload " << i;
        EXPECT_EQ(body, "false storage unavailable") << "upload " << i;
    }
    EXPECT_LT(Clock::now() - queuedAt, std::chrono::milliseconds(4000));
    blocker.Release();
    EXPECT_EQ(Pending(server->port(), UploadRequest(9)).Reply(5000).second, "true01");
    EXPECT_EQ(Rows(), 1);
}

TEST_P(UploadWriterTest, BeyondTheQueuesBoundAnUploadIsA503AtOnce) {
    // A pool of two: PostgreSQL writes with one connection, one batch at a time, as SQLite does.
    Start({"--upload-queue", "4", "--pg-connections", "2"});
    auto blocker = std::make_unique<Blocker>(GetParam(), spec);
    std::vector<std::unique_ptr<Pending>> kept, refused;
    // The first is the batch being written; four wait behind it, and the queue is full.
    kept.push_back(std::make_unique<Pending>(server->port(), UploadRequest(0)));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 1; i <= 4; ++i) kept.push_back(std::make_unique<Pending>(server->port(), UploadRequest(i)));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 5; i < 8; ++i) refused.push_back(std::make_unique<Pending>(server->port(), UploadRequest(i)));
    for (auto& r : refused) {
        const auto [status, body] = r->Reply(800);
        EXPECT_EQ(status, 503);
        EXPECT_EQ(body, "false storage unavailable");
    }
    EXPECT_NE(LogText().find("upload queue is full"), std::string::npos) << LogText();
    blocker->Release();
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i]->Reply(5000).second, "true01") << "upload " << i;
    EXPECT_EQ(Rows(), 5);
}

INSTANTIATE_TEST_SUITE_P(Stores, UploadWriterTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Stores, UploadWriterTimeOutTest, ::testing::Values("postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
