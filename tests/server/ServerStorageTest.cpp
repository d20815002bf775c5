// tarnwhistle-server's storage and limits through the real binary on 127.0.0.1: the log under
// a stream of uploads, the flood limiter's memory, refused devices and names, the schema
// version, a backup under load, and kills under load.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/net/Url.h"
#include "support/ServerProcess.h"
#include "support/TestEngine.h"
#include "util/ScoreWire.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ServerProcess;
using testing_support::TempFolder;
using Clock = std::chrono::steady_clock;

std::string UploadTarget(const std::string& name, const std::string& score, const std::string& device,
                         const std::string& ver = "1.0", std::string hash = "") {
    if (hash.empty()) hash = g::utils::score_wire::UploadDigest({"Tarnwhistle", name, score, ver, device});
    // A client other than the game: the version and the device are escaped too, so that any
    // byte reaches the server.
    return std::string(g::utils::score_wire::kUploadPath) + "?game=Tarnwhistle&name=" + eng::Url::Escape(name) + "&score=" + score +
           "&ver=" + eng::Url::Escape(ver) + "&device=" + eng::Url::Escape(device) + "&hash=" + hash;
}

// Clients uploading as fast as they are answered, each upload from a device of its own (so
// the flood limit never refuses one); keeps the devices of the uploads answered "true01".
class UploadStream {
public:
    UploadStream(int port, int clients, const std::string& tag) {
        for (int c = 0; c < clients; ++c)
            threads_.emplace_back([this, port, c, tag] {
                httplib::Client http("127.0.0.1", port);
                http.set_keep_alive(true);
                http.set_read_timeout(10, 0);
                http.set_connection_timeout(1, 0);
                http.set_url_encode(false);
                for (long i = 0; !stop_; ++i) {
                    const std::string device = tag + "-" + std::to_string(c) + "-" + std::to_string(i);
                    auto r = http.Get(UploadTarget("k" + std::to_string(c), std::to_string(i), device).c_str());
                    if (r && r->status == 200 && r->body == "true01") {
                        std::lock_guard lock(mutex_);
                        answered_.push_back(device);
                    } else if (!r) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // down: being killed
                    }
                }
            });
    }
    ~UploadStream() { Stop(); }
    void Stop() {
        stop_ = true;
        for (auto& t : threads_)
            if (t.joinable()) t.join();
    }
    std::size_t Count() {
        std::lock_guard lock(mutex_);
        return answered_.size();
    }
    std::vector<std::string> Answered() {
        std::lock_guard lock(mutex_);
        return answered_;
    }

private:
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> answered_;
    std::vector<std::thread> threads_;
};

std::uintmax_t SizeOf(const std::string& path) {
    std::error_code ec;
    auto n = fs::file_size(path, ec);
    return ec ? 0 : n;
}

long RssKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// A read-only look at an SQLite file.
class Sql {
public:
    explicit Sql(const std::string& path) { sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr); }
    ~Sql() { sqlite3_close(db_); }
    std::string Text(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        std::string out = "(error)";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            auto* p = sqlite3_column_text(st, 0);
            out = p ? reinterpret_cast<const char*>(p) : "";
        }
        sqlite3_finalize(st);
        return out;
    }
    long Number(const std::string& sql) {
        auto t = Text(sql);
        return t.empty() || t == "(error)" ? -1 : std::stol(t);
    }
    // How many of `devices` have their upload row.
    std::size_t Present(const std::vector<std::string>& devices) {
        std::unordered_set<std::string> stored;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, "SELECT device FROM uploads", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            stored.emplace(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                           static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        sqlite3_finalize(st);
        std::size_t n = 0;
        for (const auto& d : devices) n += stored.count(d);
        return n;
    }

private:
    sqlite3* db_ = nullptr;
};

// Runs a command line, returns its exit status and what it printed (both streams).
std::pair<int, std::string> RunCommand(const std::string& command) {
    std::string out;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return {-1, ""};
    char buf[512];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int st = pclose(p);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

class ServerStorageTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(data()); }
    std::string data() const { return dir.path() + "/data"; }
    std::string file() const { return dir.path() + "/scores.db"; }
    std::string db() const { return "sqlite:" + file(); }

    TempFolder dir;
};

TEST_F(ServerStorageTest, TheLogStaysBoundedUnderAStreamAndItsRowsReachTheFile) {
    ServerProcess server(db(), data(), {"--quiet"});
    ASSERT_GT(server.port(), 0);
    UploadStream stream(server.port(), 16, "wal");
    std::uintmax_t most = 0;
    for (auto end = Clock::now() + std::chrono::seconds(8); Clock::now() < end && most < (256u << 20);) {
        most = std::max(most, SizeOf(file() + "-wal"));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    stream.Stop();
    // The copy by size keeps it near 16 MiB whatever the stream; without it the log grows by
    // tens of MiB a second.
    EXPECT_LT(most, 32u << 20) << "after " << stream.Count() << " uploads";
    EXPECT_GT(stream.Count(), 10000u) << "too few uploads to show the log's growth";
    std::printf("%zu uploads, the log at most %ju bytes\n", stream.Count(), most);
    // Idle, the log is copied whole and emptied...
    auto emptied = Clock::now() + std::chrono::seconds(10);
    while (SizeOf(file() + "-wal") > 0 && Clock::now() < emptied) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(SizeOf(file() + "-wal"), 0u);
    // ...so the database file alone holds every answered upload.
    fs::copy_file(file(), dir.path() + "/alone.db");
    EXPECT_EQ(Sql(dir.path() + "/alone.db").Number("SELECT COUNT(*) FROM uploads"), static_cast<long>(stream.Count()));
}

TEST_F(ServerStorageTest, TheFloodLimitersMemoryHasACeilingAfter400000Devices) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator adds redzones and a quarantine to each of the keys' blocks:
    // the ceiling holds in its own count, but the server's memory says little.
    GTEST_SKIP() << "memory is measured in the release build";
#endif
    ServerProcess server(db(), data(), {"--quiet"});
    ASSERT_GT(server.port(), 0);
    // Wrong hashes are enough: every attempt is counted before the hash is checked.
    auto flood = [&](int from, int to, std::atomic<int>& limited) {
        std::vector<std::thread> threads;
        constexpr int kClients = 16;
        for (int c = 0; c < kClients; ++c)
            threads.emplace_back([&, c] {
                httplib::Client http("127.0.0.1", server.port());
                http.set_keep_alive(true);
                for (int i = from + c; i < to; i += kClients) {
                    auto r = http.Get(UploadTarget("F", "1", "m" + std::to_string(i), "1.0", std::string(32, '0')).c_str());
                    if (r && r->status == 429) ++limited;
                }
            });
        for (auto& t : threads) t.join();
    };
    std::atomic<int> limited{0};
    flood(0, 20000, limited);  // the server's threads and buffers are all in use from here on
    const long before = RssKiB(server.pid());
    flood(20000, 420000, limited);
    const long after = RssKiB(server.pid());
    ASSERT_GT(before, 0);
    // The limiter's ceiling is 32 MiB; 400,000 keys without one take some 300 MiB.
    EXPECT_LT(after - before, 48 * 1024) << before << " KiB before, " << after << " KiB after";
    std::printf("server memory %ld KiB before the 400,000 devices, %ld KiB after; %d limited\n", before, after,
                limited.load());
}

TEST_F(ServerStorageTest, OnceTheFloodLimiterIsFullNewDevicesCountUnderTheirAddress) {
    // A ceiling of 1 MiB holds a few thousand keys: the flood fills it within seconds,
    // well inside the minute after which keys are dropped.
    ServerProcess server(db(), data(), {"--quiet", "--flood-memory-mib", "1"});
    ASSERT_GT(server.port(), 0);
    httplib::Client http("127.0.0.1", server.port());
    int limited = 0;
    for (int i = 0; i < 12000; ++i) {
        auto r = http.Get(UploadTarget("F", "1", "n" + std::to_string(i), "1.0", std::string(32, '0')).c_str());
        ASSERT_TRUE(r) << "upload " << i;
        if (r->status == 429) ++limited;
    }
    EXPECT_GT(limited, 6000);
}

TEST_F(ServerStorageTest, DevicesVersionsAndNamesOthersWouldNotSeeAreRefused) {
    ServerProcess server(db(), data(), {"--uploads-per-minute", "3"});
    ASSERT_GT(server.port(), 0);
    httplib::Client http("127.0.0.1", server.port());
    http.set_url_encode(false);
    auto get = [&](const std::string& target) {
        auto r = http.Get(target.c_str());
        return r ? std::make_pair(r->status, r->body) : std::make_pair(0, std::string());
    };
    struct Case {
        const char* what;
        std::string name, device, ver;
    } refused[] = {
        {"device with a leading space", "Ann", " d1", "1.0"},
        {"device with a tab", "Ann", "d1\t", "1.0"},
        {"device with a NUL", "Ann", std::string("d\0" "1", 3), "1.0"},
        {"device with a line feed", "Ann", "d\n1", "1.0"},
        {"device with a slash", "Ann", "d/1", "1.0"},
        {"device with a non-ASCII letter", "Ann", "dé", "1.0"},
        {"device of 129 bytes", "Ann", std::string(129, 'd'), "1.0"},
        {"empty device", "Ann", "", "1.0"},
        {"version with a NUL", "Ann", "v1", std::string("1.0\0", 4)},
        {"version with a line feed", "Ann", "v2", "1.0\n"},
        {"name with a zero-width space", "A\u200Bnn", "n1", "1.0"},
        {"name with a right-to-left override", "\u202Enna", "n2", "1.0"},
        {"name with an isolate", "\u2067Ann", "n3", "1.0"},
        {"name with a byte-order mark", "\uFEFFAnn", "n4", "1.0"},
        {"name with U+FFFF", "Ann\xEF\xBF\xBF", "n5", "1.0"},
        {"name with U+FDD0", "Ann\xEF\xB7\x90", "n6", "1.0"},
        {"name of spaces", "   ", "n7", "1.0"},
    };
    for (const auto& c : refused) {
        auto [status, body] = get(UploadTarget(c.name, "10", c.device, c.ver));
        EXPECT_EQ(status, 400) << c.what << ": " << body;
        EXPECT_EQ(body.rfind("false", 0), 0u) << c.what;
    }
    EXPECT_EQ(get("/score/showuserstats.php?game=Tarnwhistle&period=alltime").second, "true01");
    // Every character the device may hold, at the longest; the limit is the option's.
    const std::string plain = "a.b_c:d-E9" + std::string(118, 'x');
    for (int i = 0; i < 3; ++i) EXPECT_EQ(get(UploadTarget("Ann", std::to_string(i), plain)).second, "true01") << i;
    EXPECT_EQ(get(UploadTarget("Ann", "9", plain)).first, 429);
}

TEST_F(ServerStorageTest, ADatabaseOfANewerSchemaIsRefusedClearly) {
    {
        ServerProcess server(db(), data());
        ASSERT_GT(server.port(), 0);
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "UPDATE schema_version SET version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    // Bounded: a server that accepts the file would serve until stopped.
    auto [status, out] = RunCommand("timeout 20 " + std::string(TW_SERVER_BINARY) + " --port 0 --db " + db() + " --data " + data());
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("schema version 99, newer than version 1"), std::string::npos) << out;
    EXPECT_EQ(Sql(file()).Number("SELECT version FROM schema_version"), 99);
}

TEST_F(ServerStorageTest, ABackupTakenUnderLoadOpensWithEveryUploadAnsweredBeforeIt) {
    ServerProcess server(db(), data(), {"--quiet"});
    ASSERT_GT(server.port(), 0);
    UploadStream stream(server.port(), 8, "bk");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const auto answeredBefore = stream.Answered();
    const std::string copy = dir.path() + "/copy.db";
    auto [status, out] = RunCommand(std::string(TW_SERVER_BINARY) + " backup --db " + db() + " --to " + copy);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stream.Stop();
    ASSERT_EQ(status, 0) << out;
    ASSERT_GT(answeredBefore.size(), 100u);
    Sql c(copy);
    EXPECT_EQ(c.Text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(c.Present(answeredBefore), answeredBefore.size());
    // A snapshot: the uploads taken while it ran are not all in it, and none is torn.
    EXPECT_LE(c.Number("SELECT COUNT(*) FROM uploads"), static_cast<long>(stream.Count()));
    EXPECT_EQ(c.Number("SELECT COUNT(*) FROM uploads"), c.Number("SELECT COUNT(*) FROM alltime_best"));
    EXPECT_FALSE(fs::exists(copy + ".part"));
    // Plain mistakes are refused with a status of their own.
    EXPECT_EQ(RunCommand(std::string(TW_SERVER_BINARY) + " backup --db postgresql:///x --to " + copy).first, 2);
    EXPECT_EQ(RunCommand(std::string(TW_SERVER_BINARY) + " backup --db sqlite:" + dir.path() + "/none.db --to " + copy).first, 1);
}

TEST_F(ServerStorageTest, TheLoadToolRunsTwiceInAMinuteAndCountsRefusalsAsErrors) {
    const std::string load = TW_LOAD_BINARY;
    auto [helpStatus, help] = RunCommand(load + " --help");
    EXPECT_EQ(helpStatus, 0);
    EXPECT_NE(help.find("--clients"), std::string::npos) << help;
    EXPECT_EQ(RunCommand(load + " --version").first, 0);
    EXPECT_EQ(RunCommand(load + " --port 1 --clients 0").first, 2);
    EXPECT_EQ(RunCommand(load + " --no-such-option").first, 2);
    ServerProcess server(db(), data(), {"--quiet"});
    ASSERT_GT(server.port(), 0);
    const std::string run = load + " --port=" + std::to_string(server.port()) + " --clients=4 --seconds=1 --upload-every=1";
    // Devices of their own each run: the second is not refused by the flood limit.
    for (int i = 0; i < 2; ++i) {
        auto [status, out] = RunCommand(run);
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find("errors 0"), std::string::npos) << out;
    }
    // A limit of one upload a minute refuses nearly all of them: errors, not in the rate.
    ServerProcess strict("sqlite:" + dir.path() + "/strict.db", data(), {"--quiet", "--uploads-per-minute", "1"});
    ASSERT_GT(strict.port(), 0);
    auto [status, out] = RunCommand(load + " --port " + std::to_string(strict.port()) +
                                    " --clients 1 --seconds 1 --upload-every 1");
    EXPECT_EQ(status, 1) << out;
    long refused = -1, stored = -1;
    if (auto at = out.find("uploads refused "); at != std::string::npos) refused = std::stol(out.substr(at + 16));
    if (auto at = out.find("\nuploads "); at != std::string::npos) stored = std::stol(out.substr(at + 9));
    // One in ten gets through (a new device each ten uploads); only those are in the rate.
    EXPECT_GT(refused, 0) << out;
    EXPECT_GT(stored, 0) << out;
    EXPECT_LE(stored * 9, refused + 9) << out;
}

// SIGTERM while uploads wait for the writer: a clean exit, and every upload answered
// "true01" before it is in the file.
TEST_F(ServerStorageTest, StoppedUnderUploadsItExitsCleanlyWithEveryAnsweredUploadKept) {
    for (int run = 0; run < 3; ++run) {
        ServerProcess server(db(), data(), {"--quiet"});
        ASSERT_GT(server.port(), 0);
        UploadStream stream(server.port(), 16, "term" + std::to_string(run));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(server.Stop(), 0) << "run " << run;
        stream.Stop();
        ASSERT_GT(stream.Count(), 100u) << "run " << run;
        EXPECT_EQ(Sql(file()).Present(stream.Answered()), stream.Count()) << "run " << run;
    }
}

// SIGKILL under load, TW_SERVER_KILL_RUNS times (default 3; scripts/server-kill-soak runs
// 1,000): every upload answered "true01" is in the file afterwards, and the file is sound.
TEST_F(ServerStorageTest, KilledUnderLoadNoAnsweredUploadIsLost) {
    const char* env = std::getenv("TW_SERVER_KILL_RUNS");
    const int runs = env ? std::atoi(env) : 3;
    std::mt19937 rng(7);
    std::vector<std::string> answered;
    long killedAtMs = 0;
    double slowestStart = 0;
    for (int run = 0; run < runs; ++run) {
        const auto started = Clock::now();
        ServerProcess server(db(), data(), {"--quiet"});
        ASSERT_GT(server.port(), 0) << "run " << run;
        slowestStart = std::max(slowestStart, std::chrono::duration<double>(Clock::now() - started).count());
        UploadStream stream(server.port(), 8, "kill" + std::to_string(run));
        const int ms = std::uniform_int_distribution<int>(50, 400)(rng);
        killedAtMs += ms;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        kill(server.pid(), SIGKILL);
        EXPECT_EQ(server.Stop(), 128 + SIGKILL);
        stream.Stop();
        auto mine = stream.Answered();
        answered.insert(answered.end(), mine.begin(), mine.end());
    }
    Sql c(file());
    EXPECT_EQ(c.Text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(c.Present(answered), answered.size());
    std::printf("%d kills after %ld ms of load in all, %zu answered uploads, %zu of them in the file, "
                "slowest start after a kill %.3f s, file %ju bytes\n",
                runs, killedAtMs, answered.size(), c.Present(answered), slowestStart, SizeOf(file()));
}

}  // namespace
