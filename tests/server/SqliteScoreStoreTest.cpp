// The SQLite store's writer under many threads: uploads written together in one
// transaction, one failing upload among them, and readers beside the writer.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

#include "SqliteScoreStore.h"
#include "support/TestEngine.h"

namespace {

constexpr std::int64_t kNoon = 20000LL * 86400000 + 43200000;

// Runs SQL on the file through a connection of its own, as another program would.
void ExecOn(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

TEST(SqliteScoreStore, AFailingUploadAmongConcurrentOnesFailsAlone) {
    testing_support::TempFolder dir;
    const std::string path = dir.path() + "/scores.db";
    server::SqliteScoreStore store(path);
    // The storage refuses this one name, as a full disk or a broken file would refuse all.
    ExecOn(path, "CREATE TRIGGER refuse BEFORE INSERT ON uploads WHEN NEW.name = 'bad' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    constexpr int kThreads = 16, kEach = 40;
    std::atomic<int> refused{0}, unexpected{0};
    std::atomic<bool> readsStop{false};
    std::atomic<int> readFailures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // Thread 0 sends a refused upload every fourth time.
                const bool bad = t == 0 && i % 4 == 0;
                try {
                    store.AddUpload("G", bad ? "bad" : "w" + std::to_string(t), "d", i, kNoon + i);
                    if (bad) ++unexpected;
                } catch (const std::exception&) {
                    (bad ? refused : unexpected)++;
                }
            }
        });
    std::thread reader([&] {
        while (!readsStop) {
            try {
                if (store.AllTime("G", 100).size() > kThreads) ++readFailures;
            } catch (const std::exception&) {
                ++readFailures;
            }
        }
    });
    for (auto& t : threads) t.join();
    readsStop = true;
    reader.join();
    EXPECT_EQ(refused, kEach / 4);
    EXPECT_EQ(unexpected, 0);
    EXPECT_EQ(readFailures, 0);
    EXPECT_EQ(store.UploadCount("G"), kThreads * kEach - kEach / 4);
    auto all = store.AllTime("G", 100);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kThreads));
    for (const auto& row : all) {
        EXPECT_NE(row.name, "bad");
        EXPECT_EQ(row.score, kEach - 1) << row.name;
    }
}

TEST(SqliteScoreStore, AFileThatIsNoDatabaseIsAClearError) {
    testing_support::TempFolder dir;
    const std::string junk = dir.path() + "/junk.db";
    std::ofstream(junk) << "this is not an SQLite file, just text\n";
    try {
        server::SqliteScoreStore store(junk);
        ADD_FAILURE() << "opened " << junk;
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("SQLite"), std::string::npos) << e.what();
    }
}

}  // namespace
