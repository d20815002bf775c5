// Keeps one game at a time on a data folder, so two runs never write over each other's gold.
#pragma once

#include <string>

namespace eng {

class DataFolderLock {
public:
    // Takes the lock on `folder` for the rest of the process: an advisory lock on the
    // file "tarnwhistle.lock" inside it, which the system lets go when the process ends,
    // however it ends. False with `error` set when another process holds it (the text
    // names that process) or the lock file cannot be made.
    static bool Take(const std::string& folder, std::string* error);
};

}  // namespace eng
