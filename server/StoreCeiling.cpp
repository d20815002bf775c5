// tarnwhistle-store-ceiling: the storage ceiling for the load figures. A plain loop writes
// uploads into an SQLite file with the server's journal settings, statements and batch size,
// and prints uploads per second: what the server's uploads are measured beside.
#include <sqlite3.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <string>

#include "Schema.h"
#include "SqliteScoreStore.h"

namespace {

void Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "tarnwhistle-store-ceiling: %s: %s\n", sql, err ? err : "?");
        std::exit(1);
    }
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "tarnwhistle-store-ceiling: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    return st;
}

void Step(sqlite3_stmt* st) {
    if (sqlite3_step(st) != SQLITE_DONE) {
        std::fprintf(stderr, "tarnwhistle-store-ceiling: %s\n", sqlite3_errmsg(sqlite3_db_handle(st)));
        std::exit(1);
    }
    sqlite3_reset(st);
}

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    double seconds = 5;
    int batch = 32;
    CLI::App app{"tarnwhistle-store-ceiling: uploads/s of a plain SQLite insert loop with the server's settings"};
    app.add_option("--db", path, "a new SQLite file to write")->required();
    app.add_option("--seconds", seconds, "how long (at most 120)")->capture_default_str()->check(CLI::Range(0.001, 120.0));
    app.add_option("--batch", batch, "uploads a transaction (the server commits those waiting together: at most the clients)")
        ->capture_default_str()
        ->check(CLI::Range(1, static_cast<int>(server::SqliteScoreStore::kMaxBatch)));
    CLI11_PARSE(app, argc, argv);

    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "tarnwhistle-store-ceiling: cannot open %s\n", path.c_str());
        return 1;
    }
    Exec(db, "PRAGMA journal_mode=WAL");
    Exec(db, "PRAGMA synchronous=NORMAL");
    Exec(db, ("PRAGMA journal_size_limit=" + std::to_string(server::SqliteScoreStore::kLogKeptBytes)).c_str());
    // The server copies the log at this many pages on a thread of its own; here the loop does.
    Exec(db, ("PRAGMA wal_autocheckpoint=" + std::to_string(server::SqliteScoreStore::kCheckpointPages)).c_str());
    for (const char* sql : server::schema::kTables) Exec(db, sql);
    sqlite3_stmt* insert = Prepare(db, server::schema::kInsertUpload);
    sqlite3_stmt* daily = Prepare(db, server::schema::kUpsertDaily);
    sqlite3_stmt* allTime = Prepare(db, server::schema::kUpsertAllTime);
    auto bindText = [](sqlite3_stmt* st, const char* name, const std::string& v) {
        sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, name), v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    };
    auto bindInt = [](sqlite3_stmt* st, const char* name, std::int64_t v) {
        sqlite3_bind_int64(st, sqlite3_bind_parameter_index(st, name), v);
    };
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    const std::int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch()).count();
    long written = 0;
    while (Clock::now() < end) {
        Exec(db, "BEGIN IMMEDIATE");
        for (int k = 0; k < batch; ++k, ++written) {
            // As the load tool sends: a name per client, a new device every 10 uploads.
            const std::string name = "load" + std::to_string(written % batch);
            const std::string device = "ceiling-" + std::to_string(written / 10);
            const std::int64_t score = (written * 7919) % 100000, at = nowMs + written;
            for (sqlite3_stmt* st : {insert, allTime}) {
                bindText(st, "$1", "Tarnwhistle");
                bindText(st, "$2", name);
                bindText(st, "$3", device);
                bindInt(st, "$4", score);
                bindInt(st, "$5", at);
                Step(st);
            }
            bindText(daily, "$1", "Tarnwhistle");
            bindInt(daily, "$2", server::DayOf(at));
            bindText(daily, "$3", name);
            bindText(daily, "$4", device);
            bindInt(daily, "$5", score);
            bindInt(daily, "$6", at);
            Step(daily);
        }
        Exec(db, "COMMIT");
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    for (sqlite3_stmt* st : {insert, daily, allTime}) sqlite3_finalize(st);
    sqlite3_close(db);
    std::printf("batch %d, %.1f s, uploads %ld  %8.0f/s\n", batch, wall, written, static_cast<double>(written) / wall);
    return 0;
}
