// `tarnwhistle-server backup`: a consistent copy of an SQLite score file, also while a server
// writes to it.
#pragma once

#include <string>

namespace server {

// Copies the database at `from` into a new file `to` through SQLite's online backup: the copy
// is one snapshot of committed uploads. Written beside `to` first, then renamed, so `to` is
// either the whole copy or untouched. Throws with a clear message.
void BackupSqlite(const std::string& from, const std::string& to);

// The subcommand's command line (`argv[0]` is "backup"); returns the exit status.
int RunBackup(int argc, char** argv);

}  // namespace server
