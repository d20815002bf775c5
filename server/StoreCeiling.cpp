// tarnwhistle-store-ceiling: the storage ceiling for the load figures. A plain loop writes
// uploads into an SQLite file with the server's journal settings, statements and batch size,
// and prints uploads per second: what the server's uploads are measured beside.
#include <sqlite3.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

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

// SQLite compiles the text during the call and keeps its own copy, so the temporary strings that
// main passes may die as soon as this returns.
sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "tarnwhistle-store-ceiling: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    return st;
}

// Expects a statement that yields no rows: SQLITE_ROW would end the program just as an error does.
// The reset must follow each run, because SQLite refuses new bindings on a statement that has been
// stepped and not reset.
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
    bool inlineCopy = false;
    CLI::App app{"tarnwhistle-store-ceiling: uploads/s of a plain SQLite insert loop with the server's settings"};
    app.add_option("--db", path, "a new SQLite file to write")->required();
    app.add_option("--seconds", seconds, "how long (at most 120)")->capture_default_str()->check(CLI::Range(0.001, 120.0));
    app.add_option("--batch", batch, "uploads a transaction (the server commits those waiting together: at most the clients)")
        ->capture_default_str()
        ->check(CLI::Range(1, static_cast<int>(server::SqliteScoreStore::kMaxBatch)));
    app.add_flag("--inline-checkpoint", inlineCopy,
                 "copy the log in the loop itself (SQLite's own autocheckpoint) instead of on a thread as the server does");
    CLI11_PARSE(app, argc, argv);
    using server::SqliteScoreStore;

    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "tarnwhistle-store-ceiling: cannot open %s\n", path.c_str());
        return 1;
    }
    // In WAL mode with synchronous=NORMAL a commit appends to the log without a sync; the syncs
    // come with the checkpoints. Where and when the log is copied therefore weighs heavily on the
    // measured rate.
    Exec(db, "PRAGMA journal_mode=WAL");
    Exec(db, "PRAGMA synchronous=NORMAL");
    Exec(db, ("PRAGMA journal_size_limit=" + std::to_string(server::SqliteScoreStore::kLogKeptBytes)).c_str());
    // As the server: a thread of its own copies the log each kCheckpointPages pages, and the
    // writer copies it whole at kLogCeilingPages; or, asked, SQLite's copy in the loop.
    Exec(db, ("PRAGMA wal_autocheckpoint=" + std::to_string(inlineCopy ? SqliteScoreStore::kCheckpointPages : 0)).c_str());
    // The copy thread uses a second connection. The writer waits up to 5 seconds for a lock
    // instead of getting SQLITE_BUSY at once, which Exec and Step would turn into an exit.
    sqlite3_busy_timeout(db, 5000);
    // Shared by the writing loop and the copy thread. `mutex` guards `due` and `stop`; `running`
    // is held around a checkpoint, so the two connections do not copy the log at the same time.
    // `pages` is the log's length at the latest commit.
    struct Copier {
        std::mutex mutex, running;
        std::condition_variable wake;
        bool due = false, stop = false;
        std::atomic<int> pages{0};
    } copier;
    if (!inlineCopy)
        sqlite3_wal_hook(
            db,
            [](void* self, sqlite3*, const char*, int pages) {
                auto* c = static_cast<Copier*>(self);
                // Stored at each commit, below the threshold too, because the loop compares it
                // with kLogCeilingPages after COMMIT.
                c->pages = pages;
                if (pages >= SqliteScoreStore::kCheckpointPages) {
                    std::lock_guard lock(c->mutex);
                    c->due = true;
                    c->wake.notify_one();
                }
                // SQLite passes any other result on as the error of the COMMIT that called the
                // hook.
                return SQLITE_OK;
            },
            &copier);
    for (const char* sql : server::schema::kTables) Exec(db, sql);
    sqlite3_stmt* insert = Prepare(db, server::schema::InsertUploads().c_str());
    sqlite3_stmt* daily = Prepare(db, server::schema::UpsertDaily().c_str());
    sqlite3_stmt* allTime = Prepare(db, server::schema::UpsertAllTime().c_str());
    // SQLITE_TRANSIENT makes SQLite copy the text. It has to, since a literal such as
    // "Tarnwhistle" arrives here as a temporary string that is gone before Step runs.
    auto bindText = [](sqlite3_stmt* st, const char* name, const std::string& v) {
        sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, name), v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    };
    auto bindInt = [](sqlite3_stmt* st, const char* name, std::int64_t v) {
        sqlite3_bind_int64(st, sqlite3_bind_parameter_index(st, name), v);
    };
    std::thread copyThread;
    if (!inlineCopy) {
        copyThread = std::thread([&] {
            sqlite3* c = nullptr;
            sqlite3_open(path.c_str(), &c);
            sqlite3_exec(c, "SELECT COUNT(*) FROM uploads", nullptr, nullptr, nullptr);  // opens the log
            std::unique_lock lock(copier.mutex);
            while (!copier.stop) {
                copier.wake.wait(lock, [&] { return copier.due || copier.stop; });
                // Cleared before the copy, not after it: a commit that sets `due` while the copy
                // runs is then still seen by the next wait, which returns at once.
                copier.due = false;
                // The mutex is released during the copy so that the hook, which runs inside the
                // writer's COMMIT, does not wait for the disk work.
                lock.unlock();
                {
                    std::lock_guard copying(copier.running);
                    sqlite3_wal_checkpoint_v2(c, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
                }
                lock.lock();
            }
            sqlite3_close(c);
        });
    }
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    const std::int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch()).count();
    long written = 0;
    while (Clock::now() < end) {
        // Takes the write lock at the start, so any wait for it happens here and not at the first
        // insert.
        Exec(db, "BEGIN IMMEDIATE");
        for (int k = 0; k < batch; ++k, ++written) {
            // As the load tool sends with one upload a client in each transaction: a name per
            // client, a new device every 10 of its uploads.
            const long i = written / batch;
            const std::string name = "load" + std::to_string(k);
            const std::string device = "ceiling-" + std::to_string(k) + "-" + std::to_string(i / 10);
            // Scores are spread over 0 to 99999: pass 20 with client 3 gives 20 * 7919 + 3 =
            // 158383, so 58383. `at` moves on one millisecond per upload, so no two uploads share
            // a time.
            const std::int64_t score = (i * 7919 + k) % 100000, at = nowMs + written;
            // These two statements take the same five parameters. The daily one has the day as $2,
            // which moves the name, device, score and time up by one.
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
        // Runs after COMMIT, since SQLite refuses a checkpoint inside the connection's own write
        // transaction. RESTART also waits for readers, so that the next write can begin the log
        // anew; this time counts in the result.
        if (!inlineCopy && copier.pages >= SqliteScoreStore::kLogCeilingPages) {
            std::lock_guard copying(copier.running);
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
        }
    }
    // Measured after the last batch, which may run past `end`, and before the copy thread is
    // joined, whose last copy is left out.
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (copyThread.joinable()) {
        {
            // Set under the mutex, so the thread cannot test `stop`, miss the change and then
            // sleep through the notification.
            std::lock_guard lock(copier.mutex);
            copier.stop = true;
        }
        copier.wake.notify_one();
        copyThread.join();
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements.
    for (sqlite3_stmt* st : {insert, daily, allTime}) sqlite3_finalize(st);
    sqlite3_close(db);
    std::printf("batch %d, %s copy, %.1f s, uploads %ld  %8.0f/s\n", batch, inlineCopy ? "inline" : "threaded", wall,
                written, static_cast<double>(written) / wall);
    return 0;
}
