// tarnwhistle-server on a PostgreSQL that freezes (SIGSTOP for 15 s) and comes back: every
// request is answered in bounded time, uploads and /health with a clear 503, and the server
// serves again within a second of the database's return. The cluster is a private one.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/Url.h"
#include "support/ServerProcess.h"
#include "support/TestEngine.h"
#include "util/ScoreWire.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A throw-away PostgreSQL 15 of its own, so freezing it stops no other test's database.
class PrivateCluster {
public:
    PrivateCluster() : dir_("/tmp/tw-pg-freeze-" + std::to_string(::getpid())) {
        if (std::system((Script() + " start " + dir_ + " >/dev/null").c_str()) != 0) return;
        std::ifstream in(dir_ + "/uri");
        std::getline(in, uri_);
    }
    ~PrivateCluster() {
        Thaw();
        std::system((Script() + " stop " + dir_ + " >/dev/null 2>&1").c_str());
    }
    const std::string& uri() const { return uri_; }

    // SIGSTOP to the postmaster and every process it started.
    void Freeze() {
        std::ifstream pidFile(dir_ + "/data/postmaster.pid");
        pid_t postmaster = 0;
        pidFile >> postmaster;
        if (postmaster <= 0) return;
        frozen_ = {postmaster};
        for (const auto& e : fs::directory_iterator("/proc")) {
            std::ifstream stat(e.path() / "stat");
            std::string line;
            if (!std::getline(stat, line)) continue;
            // "pid (name) state ppid ...": the name may hold spaces, so read after the last ')'.
            auto close = line.rfind(')');
            if (close == std::string::npos) continue;
            char state = 0;
            pid_t parent = 0;
            if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == postmaster)
                frozen_.push_back(std::stoi(e.path().filename().string()));
        }
        for (pid_t p : frozen_) kill(p, SIGSTOP);
    }
    void Thaw() {
        for (pid_t p : frozen_) kill(p, SIGCONT);
        frozen_.clear();
    }
    bool frozen() const { return !frozen_.empty(); }

private:
    static std::string Script() { return std::string(TW_SOURCE_DIR) + "/tests/server/postgres.sh"; }
    std::string dir_, uri_;
    std::vector<pid_t> frozen_;
};

struct Answer {
    int status = 0;
    std::string body;
    double seconds = 0;
};

Answer Get(int port, const std::string& target) {
    httplib::Client http("127.0.0.1", port);
    http.set_read_timeout(30, 0);
    auto t0 = Clock::now();
    auto r = http.Get(target.c_str());
    Answer a;
    a.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    if (r) {
        a.status = r->status;
        a.body = r->body;
    }
    return a;
}

std::string Upload(int n) {
    const std::string name = "P", score = std::to_string(n), device = "freeze-" + std::to_string(n);
    namespace wire = g::utils::score_wire;
    return std::string(wire::kUploadPath) + "?" + wire::UploadQuery({"Tarnwhistle", name, score, "1.0", device}, eng::Url::Escape);
}

TEST(PostgresFreeze, AFrozenDatabaseIsAQuick503AndTheServerIsBackWithinASecond) {
    PrivateCluster cluster;
    ASSERT_FALSE(cluster.uri().empty()) << "the private PostgreSQL did not start";
    testing_support::TempFolder dir;
    fs::create_directories(dir.path() + "/data");
    testing_support::ServerProcess server(cluster.uri(), dir.path() + "/data", {"--quiet"});
    const int port = server.port();
    ASSERT_GT(port, 0);
    ASSERT_EQ(Get(port, Upload(1)).body, "true01");
    ASSERT_EQ(Get(port, "/health").status, 200);

    const auto frozenAt = Clock::now();
    cluster.Freeze();
    ASSERT_TRUE(cluster.frozen());
    // More requests at once than the pool has connections, uploads, reads and /health.
    std::vector<std::future<Answer>> uploads, others;
    for (int i = 0; i < 20; ++i) uploads.push_back(std::async(std::launch::async, Get, port, Upload(100 + i)));
    for (const char* t : {"/health", "/score/showuserstats.php?game=Tarnwhistle&period=today",
                          "/score/showuserstats.php?game=Tarnwhistle&period=alltime"})
        others.push_back(std::async(std::launch::async, Get, port, std::string(t)));
    for (auto& f : uploads) {
        Answer a = f.get();
        EXPECT_EQ(a.status, 503) << a.body;
        EXPECT_EQ(a.body, "false storage unavailable");
        EXPECT_LT(a.seconds, 8.0);
    }
    for (auto& f : others) {
        Answer a = f.get();
        // A board may still come from memory; nothing waits for the database unbounded.
        EXPECT_TRUE(a.status == 503 || a.status == 200) << a.status << " " << a.body;
        EXPECT_LT(a.seconds, 8.0);
    }
    // Still frozen: still a clear answer.
    Answer health = Get(port, "/health");
    EXPECT_EQ(health.status, 503);
    EXPECT_LT(health.seconds, 8.0);

    std::this_thread::sleep_until(frozenAt + std::chrono::seconds(15));
    cluster.Thaw();
    const auto thawedAt = Clock::now();
    int status = 0;
    while (status != 200 && Clock::now() - thawedAt < std::chrono::seconds(10)) {
        status = Get(port, "/health").status;
        if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const double back = std::chrono::duration<double>(Clock::now() - thawedAt).count();
    EXPECT_EQ(status, 200);
    EXPECT_LT(back, 1.0);
    EXPECT_EQ(Get(port, Upload(2)).body, "true01");
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
