// The schema both stores create at start: every upload, and each player's best by day and overall.
#pragma once

#include <cstdint>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>

namespace server::schema {

// Version 1. `uploads` keeps every row; `daily_best` and `alltime_best` hold each player's
// best score with the time it was first reached, so boards read a few rows by index.
inline constexpr const char* kTables[] = {
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS uploads (game TEXT NOT NULL, name TEXT NOT NULL, device TEXT NOT NULL, "
    "score BIGINT NOT NULL, at_ms BIGINT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS uploads_game_at ON uploads (game, at_ms)",
    "CREATE TABLE IF NOT EXISTS daily_best (game TEXT NOT NULL, day BIGINT NOT NULL, name TEXT NOT NULL, "
    "device TEXT NOT NULL, score BIGINT NOT NULL, at_ms BIGINT NOT NULL, PRIMARY KEY (game, day, name, device))",
    "CREATE INDEX IF NOT EXISTS daily_best_board ON daily_best (game, day, score DESC, at_ms)",
    "CREATE TABLE IF NOT EXISTS alltime_best (game TEXT NOT NULL, name TEXT NOT NULL, device TEXT NOT NULL, "
    "score BIGINT NOT NULL, at_ms BIGINT NOT NULL, PRIMARY KEY (game, name, device))",
    "CREATE INDEX IF NOT EXISTS alltime_best_board ON alltime_best (game, score DESC, at_ms)",
};

// The steps from one version to the next: kMigrations[i] brings a database of version i to
// version i + 1. A new version is one more array here; the stores run the steps a database
// lacks at start, in one transaction, and write the version they reached.
inline constexpr std::span<const char* const> kMigrations[] = {kTables};
inline constexpr int kVersion = static_cast<int>(std::size(kMigrations));

// Created before the version is read (every step above is also safe to repeat).
inline constexpr const char* kVersionTable = "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";
inline constexpr const char* kReadVersion = "SELECT COALESCE(MAX(version), 0) FROM schema_version";
inline constexpr const char* kClearVersion = "DELETE FROM schema_version";

// The steps a database of version `found` (0 when new) needs; throws when the database is
// newer than this binary, which would otherwise write rows its schema does not expect.
inline std::span<const std::span<const char* const>> Pending(std::int64_t found) {
    if (found > kVersion)
        throw std::runtime_error("the database has schema version " + std::to_string(found) + ", newer than version " +
                                 std::to_string(kVersion) + " that this tarnwhistle-server knows; run a newer server");
    return std::span(kMigrations).subspan(static_cast<std::size_t>(found < 0 ? 0 : found));
}

// `rows` rows of `columns` parameters each after `head`, numbered row by row from `first`:
// "($1, $2), ($3, $4)" for two rows of two. PostgreSQL takes a batch of uploads at once.
inline std::string RowsOf(const std::string& head, int columns, int rows, const std::string& tail, int first) {
    std::string sql = head;
    for (int r = 0; r < rows; ++r) {
        sql += r ? ", (" : "(";
        for (int c = 0; c < columns; ++c) sql += (c ? ", $" : "$") + std::to_string(first + r * columns + c);
        sql += ")";
    }
    return sql + tail;
}
// A player's best in `table`, keyed by `key` (its columns), then score and at_ms. A higher
// score replaces the best; an equal score keeps the earlier time. Within one statement a
// player appears once.
inline std::string UpsertBest(const std::string& table, const std::string& key, int columns, int rows, int first) {
    return RowsOf("INSERT INTO " + table + " (" + key + ", score, at_ms) VALUES ", columns, rows,
                  " ON CONFLICT (" + key + ") DO UPDATE SET score = excluded.score, at_ms = excluded.at_ms WHERE "
                  "excluded.score > " + table + ".score OR (excluded.score = " + table + ".score AND "
                  "excluded.at_ms < " + table + ".at_ms)",
                  first);
}
// Columns of each row: game, day, name, device, score, at_ms.
inline std::string UpsertDaily(int rows = 1, int first = 1) {
    return UpsertBest("daily_best", "game, day, name, device", 6, rows, first);
}
// Columns: game, name, device, score, at_ms.
inline std::string UpsertAllTime(int rows = 1, int first = 1) {
    return UpsertBest("alltime_best", "game, name, device", 5, rows, first);
}
inline std::string InsertUploads(int rows = 1, int first = 1) {
    return RowsOf("INSERT INTO uploads (game, name, device, score, at_ms) VALUES ", 5, rows, "", first);
}
// All three in one statement, which is one transaction of its own: `uploads` rows, then
// `days` and `players` distinct bests, parameters in that order.
inline std::string WriteBatch(int uploads, int days, int players) {
    return "WITH kept AS (" + InsertUploads(uploads) + "), daily AS (" + UpsertDaily(days, 1 + 5 * uploads) + ") " +
           UpsertAllTime(players, 1 + 5 * uploads + 6 * days);
}
// $1 game, $2 first day, $3 last day, $4 limit. Per player: their best of the days, at
// the earliest time it was reached (the first row of their window). Both boards also
// return that time, which the board cache needs to place later uploads.
inline constexpr const char* kBoard =
    "SELECT name, device, score, at_ms FROM (SELECT name, device, score, at_ms, ROW_NUMBER() OVER "
    "(PARTITION BY name, device ORDER BY score DESC, at_ms ASC) AS rn FROM daily_best "
    "WHERE game = $1 AND day BETWEEN $2 AND $3) AS best WHERE rn = 1 ORDER BY score DESC, at_ms ASC LIMIT $4";
inline constexpr const char* kAllTime =
    "SELECT name, device, score, at_ms FROM alltime_best WHERE game = $1 ORDER BY score DESC, at_ms ASC LIMIT $2";
// $1 game, $2 first day, $3 last day, $4 name, $5 device: the player's best of the days
// and how many players stand before it (a higher best, or the same reached earlier).
inline constexpr const char* kRank =
    "WITH best AS (SELECT name, device, score, at_ms, ROW_NUMBER() OVER (PARTITION BY name, device "
    "ORDER BY score DESC, at_ms ASC) AS rn FROM daily_best WHERE game = $1 AND day BETWEEN $2 AND $3), "
    "mine AS (SELECT score, at_ms FROM best WHERE rn = 1 AND name = $4 AND device = $5) "
    "SELECT mine.score, 1 + (SELECT COUNT(*) FROM best WHERE rn = 1 AND (best.score > mine.score OR "
    "(best.score = mine.score AND best.at_ms < mine.at_ms))) FROM mine";
// $1 game, $2 name, $3 device: the same on the all-time board.
inline constexpr const char* kAllTimeRank =
    "SELECT mine.score, 1 + (SELECT COUNT(*) FROM alltime_best o WHERE o.game = $1 AND (o.score > mine.score OR "
    "(o.score = mine.score AND o.at_ms < mine.at_ms))) FROM alltime_best mine "
    "WHERE mine.game = $1 AND mine.name = $2 AND mine.device = $3";
inline constexpr const char* kCount = "SELECT COUNT(*) FROM uploads WHERE game = $1";

}  // namespace server::schema
