// The debug log: standard error plus an in-memory list.
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace eng {
namespace {

std::vector<std::string>& Store() {
    static std::vector<std::string> lines;
    return lines;
}

bool& Echo() {
    static bool echo = true;
    return echo;
}

// A recipe painting on a worker thread may report a failure while the main thread logs.
std::mutex& WriteLock() {
    static std::mutex lock;
    return lock;
}

void Emit(std::string_view prefix, std::string_view line) {
    std::string full(prefix);
    full.append(line);
    std::lock_guard guard(WriteLock());
    if (Echo()) std::fprintf(stderr, "%s\n", full.c_str());
    Store().push_back(std::move(full));
}

}  // namespace

void Log::Write(std::string_view line) { Emit("", line); }
void Log::Warning(std::string_view line) { Emit("warning: ", line); }
void Log::Error(std::string_view line) { Emit("error: ", line); }

const std::vector<std::string>& Log::Lines() { return Store(); }

bool Log::Contains(std::string_view text) { return Find(text) >= 0; }

long Log::Find(std::string_view text, size_t from) {
    const auto& lines = Store();
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return static_cast<long>(i);
    return -1;
}

void Log::Clear() { Store().clear(); }
void Log::SetEcho(bool echo) { Echo() = echo; }

}  // namespace eng
