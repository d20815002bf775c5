// Both score stores, SQLite and a real PostgreSQL 15, through the one storage interface.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <pqxx/pqxx>
#include <thread>

#include "ScoreStore.h"
#include "StoreTest.h"

namespace {

using server::ScoreStore;

constexpr std::int64_t kDayMs = 86400000;
// Noon on some UTC day, far from midnight.
constexpr std::int64_t kNoon = 20000 * kDayMs + kDayMs / 2;

// Each test gets empty tables: a fresh SQLite file, or a fresh schema search path on
// the shared PostgreSQL database.
class ScoreStoreTest : public testing_support::StoreTest {};

TEST_P(ScoreStoreTest, OneLinePerPlayerWithTheirBestBestFirst) {
    store->AddUpload("G", "ann", "d1", 50, kNoon);
    store->AddUpload("G", "bob", "d2", 70, kNoon + 1);
    store->AddUpload("G", "ann", "d1", 90, kNoon + 2);
    store->AddUpload("G", "ann", "d1", 10, kNoon + 3);
    // Same name, other device: another player.
    store->AddUpload("G", "ann", "d9", 60, kNoon + 4);
    store->AddUpload("Other", "zed", "d3", 1000, kNoon);
    auto all = store->AllTime("G", 100);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, "ann");
    EXPECT_EQ(all[0].device, "d1");
    EXPECT_EQ(all[0].score, 90);
    EXPECT_EQ(all[1].name, "bob");
    EXPECT_EQ(all[2].device, "d9");
    auto today = store->Board("G", server::DayOf(kNoon), server::DayOf(kNoon), 100);
    ASSERT_EQ(today.size(), 3u);
    EXPECT_EQ(today[0].score, 90);
    EXPECT_EQ(store->UploadCount("G"), 5);
}

TEST_P(ScoreStoreTest, TiesGoToTheEarlierUpload) {
    store->AddUpload("G", "late", "d1", 40, kNoon + 500);
    store->AddUpload("G", "early", "d2", 40, kNoon + 100);
    store->AddUpload("G", "early", "d2", 40, kNoon + 900);  // reaching it again keeps the first time
    for (auto rows : {store->AllTime("G", 100), store->Board("G", server::DayOf(kNoon), server::DayOf(kNoon), 100)}) {
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].name, "early");
        EXPECT_EQ(rows[0].atMs, kNoon + 100);  // when the best was first reached
        EXPECT_EQ(rows[1].name, "late");
        EXPECT_EQ(rows[1].atMs, kNoon + 500);
    }
}

TEST_P(ScoreStoreTest, PeriodsCoverTheirDays) {
    const std::int64_t today = server::DayOf(kNoon);
    store->AddUpload("G", "now", "a", 10, kNoon);
    store->AddUpload("G", "yesterday", "b", 20, kNoon - kDayMs - 1);
    store->AddUpload("G", "lastmonth", "c", 30, kNoon - 31 * kDayMs);
    // A player whose old best is outside 30 days shows their recent best there.
    store->AddUpload("G", "now", "a", 99, kNoon - 40 * kDayMs);
    auto names = [](const std::vector<server::BoardEntry>& rows) {
        std::vector<std::string> n;
        for (const auto& r : rows) n.push_back(r.name + "#" + std::to_string(r.score));
        return n;
    };
    EXPECT_EQ(names(store->Board("G", today, today, 100)), (std::vector<std::string>{"now#10"}));
    EXPECT_EQ(names(store->Board("G", today - 29, today, 100)), (std::vector<std::string>{"yesterday#20", "now#10"}));
    EXPECT_EQ(names(store->AllTime("G", 100)), (std::vector<std::string>{"now#99", "lastmonth#30", "yesterday#20"}));
}

TEST_P(ScoreStoreTest, AtMostTheLimitAndTextsKeptByteForByte) {
    for (int i = 0; i < 120; ++i) store->AddUpload("G", "p" + std::to_string(i), "d" + std::to_string(i), i, kNoon + i);
    EXPECT_EQ(store->AllTime("G", 100).size(), 100u);
    EXPECT_EQ(store->AllTime("G", 100).front().score, 119);
    const std::string odd = "Robert'); DROP TABLE uploads;--";
    store->AddUpload("G", odd, "d'\"", 5000, kNoon);
    store->AddUpload("G", "Жук 名前", "d", 4000, kNoon);
    auto top = store->AllTime("G", 2);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].name, odd);
    EXPECT_EQ(top[0].device, "d'\"");
    EXPECT_EQ(top[1].name, "Жук 名前");
    EXPECT_EQ(store->UploadCount("G"), 122);
}

TEST_P(ScoreStoreTest, DataSurvivesReopeningAndConcurrentWriters) {
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) store->AddUpload("G", "w" + std::to_string(t), "d", i, kNoon + i);
        });
    for (auto& w : writers) w.join();
    store.reset();
    store = ScoreStore::Open(spec);  // the schema is there already: opening migrates nothing
    EXPECT_EQ(store->UploadCount("G"), 200);
    auto all = store->AllTime("G", 100);
    ASSERT_EQ(all.size(), 4u);
    for (const auto& row : all) EXPECT_EQ(row.score, 49);
}

// Uploads handed over at once are written in batches that hold one player many times:
// each board keeps the player's best, reached first at its earliest time, as uploads one
// by one would; every upload is a row and is answered once.
TEST_P(ScoreStoreTest, ABatchHoldingOnePlayerManyTimesKeepsTheirBest) {
    constexpr int kUploads = 300;
    std::mutex mutex;
    std::condition_variable allDone;
    int answered = 0, failed = 0;
    for (int i = 0; i < kUploads; ++i) {
        // Scores rise to 100 and fall again; 100 is reached at i = 100 and again at i = 250.
        const std::int64_t score = i <= 100 ? i : i < 250 ? 50 : i == 250 ? 100 : 7;
        const std::string who = i % 3 == 0 ? "other" : "one";
        store->AddUploadAsync({"G", who, "d-" + who, score, kNoon + i}, [&](const server::Upload&, std::exception_ptr e) {
            std::lock_guard lock(mutex);
            failed += e != nullptr;
            if (++answered == kUploads) allDone.notify_one();
        });
    }
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(allDone.wait_for(lock, std::chrono::seconds(30), [&] { return answered == kUploads; }));
    }
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(store->UploadCount("G"), kUploads);
    for (auto rows : {store->AllTime("G", 100), store->Board("G", server::DayOf(kNoon), server::DayOf(kNoon), 100)}) {
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].name, "one");
        EXPECT_EQ(rows[0].score, 100);
        EXPECT_EQ(rows[0].atMs, kNoon + 100);
        EXPECT_EQ(rows[1].name, "other");
        EXPECT_EQ(rows[1].score, 99);
        EXPECT_EQ(rows[1].atMs, kNoon + 99);
    }
}

TEST_P(ScoreStoreTest, TheVersionIsReadAndANewerDatabaseIsRefused) {
    store->AddUpload("G", "ann", "d1", 5, kNoon);
    store.reset();
    // As a newer server would leave it.
    if (GetParam() == "sqlite") {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir.path() + "/scores.db").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "UPDATE schema_version SET version = 2", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    } else {
        pqxx::connection c(spec);
        pqxx::work w(c);
        w.exec("UPDATE schema_version SET version = 2");
        w.commit();
    }
    try {
        store = ScoreStore::Open(spec);
        ADD_FAILURE() << "a database of version 2 was opened";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("schema version 2, newer than version 1"), std::string::npos) << e.what();
    }
}

// A player's place matches their line on the board of the same period.
TEST_P(ScoreStoreTest, ARankIsThePlayersLineOnTheBoardOfThePeriod) {
    const std::int64_t today = server::DayOf(kNoon);
    store->AddUpload("G", "ann", "d1", 90, kNoon);
    store->AddUpload("G", "bob", "d2", 70, kNoon + 1);
    store->AddUpload("G", "cy", "d3", 70, kNoon + 2);      // ties go to the earlier: behind bob
    store->AddUpload("G", "cy", "d3", 500, kNoon - 40 * kDayMs);  // long ago: first of all time only
    store->AddUpload("G", "ann", "d9", 60, kNoon + 3);      // the same name on another device
    store->AddUpload("Other", "bob", "d2", 1000, kNoon);
    struct Case {
        const char* what;
        std::optional<server::PlayerRank> rank;
        std::int64_t place, score;
    } cases[] = {
        {"ann today", store->Rank("G", today, today, "ann", "d1"), 1, 90},
        {"bob today", store->Rank("G", today, today, "bob", "d2"), 2, 70},
        {"cy today", store->Rank("G", today, today, "cy", "d3"), 3, 70},
        {"ann's other device", store->Rank("G", today - 29, today, "ann", "d9"), 4, 60},
        {"cy all time", store->AllTimeRank("G", "cy", "d3"), 1, 500},
        {"ann all time", store->AllTimeRank("G", "ann", "d1"), 2, 90},
        {"bob all time", store->AllTimeRank("G", "bob", "d2"), 3, 70},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.rank.has_value()) << c.what;
        EXPECT_EQ(c.rank->rank, c.place) << c.what;
        EXPECT_EQ(c.rank->score, c.score) << c.what;
    }
    EXPECT_FALSE(store->Rank("G", today, today, "nobody", "d1").has_value());
    EXPECT_FALSE(store->Rank("G", today, today, "ann", "d2").has_value()) << "name and device both count";
    EXPECT_FALSE(store->Rank("G", today + 1, today + 1, "ann", "d1").has_value()) << "no score that day";
    EXPECT_FALSE(store->AllTimeRank("G", "zed", "d3").has_value());
}

INSTANTIATE_TEST_SUITE_P(Stores, ScoreStoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST(ScoreStoreOpen, BadSpecsAreRefusedClearly) {
    for (const char* spec : {"", "mysql://x", "sqlite:", "sqlite:/nonexistent-folder/x/y.db"}) {
        try {
            ScoreStore::Open(spec);
            ADD_FAILURE() << spec;
        } catch (const std::exception& e) {
            EXPECT_GT(std::string(e.what()).size(), 5u) << spec;
        }
    }
}

}  // namespace
