// The backup subcommand: SQLite's online backup API from a read-only connection, so a running
// server's writer and checkpoints go on while the copy is taken.
#include "Backup.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace server {
namespace {

// Closes a connection when it leaves scope.
struct Db {
    sqlite3* db = nullptr;
    ~Db() { sqlite3_close(db); }
    std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
};

void Open(Db& d, const std::string& path, int flags) {
    if (sqlite3_open_v2(path.c_str(), &d.db, flags, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path + ": " + d.Error());
    sqlite3_busy_timeout(d.db, 5000);
}

// fsync of the copy, so the rename never publishes a file whose pages are not on disk yet.
void Sync(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw std::runtime_error("cannot reopen " + path);
    const bool ok = fsync(fileno(f)) == 0;
    std::fclose(f);
    if (!ok) throw std::runtime_error("cannot sync " + path);
}

}  // namespace

void BackupSqlite(const std::string& from, const std::string& to) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) throw std::runtime_error("no database file at " + from);
    const std::string part = to + ".part";
    fs::remove(part, ec);
    {
        Db src, dst;
        Open(src, from, SQLITE_OPEN_READONLY);
        Open(dst, part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3_backup* b = sqlite3_backup_init(dst.db, "main", src.db, "main");
        if (!b) throw std::runtime_error("cannot start the backup: " + dst.Error());
        // All pages in one step: one read transaction, so the copy is one snapshot. Under WAL
        // the readers hold up neither the server's writer nor its checkpoints for long.
        int rc;
        while ((rc = sqlite3_backup_step(b, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE) {
            fs::remove(part, ec);
            throw std::runtime_error(std::string("backup failed: ") + sqlite3_errstr(rc));
        }
        // The copy keeps the source's WAL mode; leave it as one self-contained file.
        sqlite3_exec(dst.db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    }
    Sync(part);
    fs::rename(part, to, ec);
    if (ec) throw std::runtime_error("cannot rename " + part + " to " + to + ": " + ec.message());
}

int RunBackup(int argc, char** argv) {
    const char* usage = "usage: tarnwhistle-server backup --db sqlite:PATH --to FILE\n"
                        "  a consistent copy of the SQLite score file, also while the server runs;\n"
                        "  for PostgreSQL use pg_dump\n";
    std::string db, to;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            std::printf("%s", usage);
            return 0;
        }
        if (i + 1 < argc && a == "--db") db = argv[++i];
        else if (i + 1 < argc && a == "--to") to = argv[++i];
        else {
            std::fprintf(stderr, "tarnwhistle-server backup: unknown option or missing value: %s\n%s", a.c_str(), usage);
            return 2;
        }
    }
    if (db.rfind("sqlite:", 0) != 0 || db.size() == 7 || to.empty()) {
        std::fprintf(stderr, "tarnwhistle-server backup: %s\n%s",
                     db.rfind("postgres", 0) == 0 ? "PostgreSQL is backed up with pg_dump" : "needs --db sqlite:PATH and --to FILE",
                     usage);
        return 2;
    }
    try {
        BackupSqlite(db.substr(7), to);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarnwhistle-server backup: %s\n", e.what());
        return 1;
    }
    std::printf("backed up %s to %s\n", db.substr(7).c_str(), to.c_str());
    return 0;
}

}  // namespace server
