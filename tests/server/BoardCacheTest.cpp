// The boards kept in memory against the storage they stand for, on SQLite and PostgreSQL:
// merged uploads, full boards, turning days, other writers, and readers racing uploads.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>

#include "BoardCache.h"
#include "RequestHandler.h"
#include "ScoreStore.h"
#include "StoreTest.h"
#include "engine/net/Url.h"
#include "util/ScoreWire.h"

namespace {

using server::BoardCache;
using Period = BoardCache::Period;

constexpr std::int64_t kDayMs = 86400000;
constexpr std::int64_t kNoon = 20000 * kDayMs + kDayMs / 2;
const char* kGame = "G";

class BoardCacheTest : public testing_support::StoreTest {
protected:
    // The board as the storage has it now, in the reply's format.
    std::string Stored(Period p, std::int64_t nowMs, int size) {
        const std::int64_t today = server::DayOf(nowMs);
        auto rows = p == Period::kAllTime ? store->AllTime(kGame, size)
                                          : store->Board(kGame, p == Period::kToday ? today : today - 29, today, size);
        std::string text = "true01";
        for (std::size_t i = 0; i < rows.size(); ++i) text += (i ? "\n" : "") + rows[i].name + "#" + std::to_string(rows[i].score);
        return text;
    }
    // Stores an upload and tells the cache, as the request handler does.
    void Upload(BoardCache& cache, const std::string& name, std::int64_t score, std::int64_t atMs) {
        store->AddUpload(kGame, name, "dev-" + name, score, atMs);
        cache.Record(kGame, name, "dev-" + name, score, atMs);
    }
};

constexpr Period kPeriods[] = {Period::kToday, Period::kLast30Days, Period::kAllTime};

TEST_P(BoardCacheTest, MergedUploadsMatchTheStorageOnAFullBoard) {
    // Older rows make the three boards differ; a board of 6 lines with 14 players keeps
    // players entering, leaving and moving, with many equal scores.
    store->AddUpload(kGame, "old", "dev-old", 45, kNoon - 40 * kDayMs);
    store->AddUpload(kGame, "p1", "dev-p1", 38, kNoon - 10 * kDayMs);
    store->AddUpload(kGame, "p2", "dev-p2", 41, kNoon - kDayMs);
    const int size = 6;
    BoardCache cache(*store, {kGame}, size);
    std::mt19937 rng(7);
    std::int64_t now = kNoon;
    for (Period p : kPeriods) ASSERT_EQ(cache.Text(kGame, p, now), Stored(p, now, size));
    // Every step stays within kMaxAgeMs of those reads, so only merging keeps the boards right.
    for (int step = 0; step < 300; ++step) {
        now += 2;
        Upload(cache, "p" + std::to_string(rng() % 14), static_cast<std::int64_t>(rng() % 50), now);
        for (Period p : kPeriods) ASSERT_EQ(cache.Text(kGame, p, now), Stored(p, now, size)) << "step " << step;
    }
    ASSERT_LT(now - kNoon, BoardCache::kMaxAgeMs);
}

TEST_P(BoardCacheTest, TheDayTurning) {
    BoardCache cache(*store, {kGame}, 100);
    const std::int64_t lateEvening = kNoon + kDayMs / 2 - 1000;
    Upload(cache, "eve", 70, lateEvening);
    for (Period p : kPeriods) EXPECT_EQ(cache.Text(kGame, p, lateEvening), "true01eve#70");
    // An upload stamped after midnight reaches boards that were read the day before.
    const std::int64_t afterMidnight = lateEvening + 1500;
    Upload(cache, "night", 50, afterMidnight);
    EXPECT_EQ(cache.Text(kGame, Period::kToday, afterMidnight), "true01night#50");
    EXPECT_EQ(cache.Text(kGame, Period::kLast30Days, afterMidnight), "true01eve#70\nnight#50");
    EXPECT_EQ(cache.Text(kGame, Period::kAllTime, afterMidnight), "true01eve#70\nnight#50");
    // A request still stamped before midnight no longer gets the new day's board.
    EXPECT_EQ(cache.Text(kGame, Period::kToday, lateEvening + 10), "true01eve#70");
    // And an upload from before midnight leaves the new day's board as it is.
    Upload(cache, "late", 90, lateEvening + 20);
    EXPECT_EQ(cache.Text(kGame, Period::kToday, afterMidnight + 10), "true01night#50");
    EXPECT_EQ(cache.Text(kGame, Period::kLast30Days, afterMidnight + 10), "true01late#90\neve#70\nnight#50");
}

TEST_P(BoardCacheTest, WritesFromElsewhereShowWithinTheMaximumAge) {
    BoardCache cache(*store, {kGame}, 100);
    Upload(cache, "here", 10, kNoon);
    EXPECT_EQ(cache.Text(kGame, Period::kAllTime, kNoon), "true01here#10");
    // Another server on the same database: nothing tells this cache.
    store->AddUpload(kGame, "there", "d", 20, kNoon + 5);
    EXPECT_EQ(cache.Text(kGame, Period::kAllTime, kNoon + BoardCache::kMaxAgeMs - 1), "true01here#10");
    EXPECT_EQ(cache.Text(kGame, Period::kAllTime, kNoon + BoardCache::kMaxAgeMs), "true01there#20\nhere#10");
    // A request stamped far before the read (a clock set back) reads the storage too.
    store->AddUpload(kGame, "back", "d", 30, kNoon + 6);
    EXPECT_EQ(cache.Text(kGame, Period::kAllTime, kNoon - 5 * BoardCache::kMaxAgeMs), "true01back#30\nthere#20\nhere#10");
}

// Through the request handler: once an upload is answered "true01", every board read after
// it shows that player's best, while other threads' reads keep refreshing the boards.
TEST_P(BoardCacheTest, AnAnsweredUploadIsOnEveryLaterRead) {
    server::RequestHandler handler(*store, dir.path(), {kGame});
    std::atomic<std::int64_t> clock{kNoon};
    // Each request moves the clock on by a tenth of the maximum age, so refreshes keep
    // happening among the uploads.
    auto tick = [&] { return clock += BoardCache::kMaxAgeMs / 10; };
    std::atomic<int> wrong{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            const std::string name = "w" + std::to_string(t), device = "dev" + std::to_string(t);
            std::int64_t best = -1;
            for (int i = 0; i < 40; ++i) {
                const std::string score = std::to_string((i * 37 + t * 11) % 500);
                namespace wire = g::utils::score_wire;
                server::HttpRequest up{"GET", wire::kUploadPath,
                                       wire::UploadQuery({"G", name, score, "1.0", device}, eng::Url::Escape),
                                       "client" + std::to_string(i), tick()};
                auto r = handler.Handle(up);
                if (r.body != "true01") {
                    ++wrong;
                    continue;
                }
                best = std::max<std::int64_t>(best, std::stoll(score));
                const std::string line = "\n" + name + "#" + std::to_string(best) + "\n";
                for (const char* period : {"today", "last30days", "alltime"}) {
                    server::HttpRequest read{"GET", "/score/showuserstats.php", std::string("game=G&period=") + period,
                                             "reader", tick()};
                    std::string body = handler.Handle(read).body;
                    // Six players on a board of 100: each is on it with their best so far.
                    body = "\n" + body.substr(std::min<std::size_t>(6, body.size())) + "\n";
                    if (body.find(line) == std::string::npos) ++wrong;
                }
            }
        });
    std::thread reader([&] {
        for (int i = 0; i < 20000 && !stop; ++i)
            handler.Handle({"GET", "/score/showuserstats.php", "game=G&period=alltime", "other", clock.load()});
    });
    for (auto& t : threads) t.join();
    stop = true;
    reader.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(store->UploadCount(kGame), 240);
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardCacheTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
