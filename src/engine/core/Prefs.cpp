// prefs.json: one JSON object, integers as integers, floats with a fraction, texts as strings.
#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8Check.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

struct Store {
    bool open = false;
    bool dirty = false;
    bool readOnly = false;
    bool failing = false;  // the last write failed; logged once until one succeeds
    long writes = 0;
    std::string path;
    nlohmann::json values = nlohmann::json::object();
};

Store& S() {
    static Store s;
    return s;
}

Store& Opened() {
    if (!S().open) Prefs::Open(Application::persistentDataPath());
    return S();
}

const nlohmann::json* Lookup(std::string_view key) {
    auto& v = Opened().values;
    auto it = v.find(std::string(key));
    return it == v.end() ? nullptr : &*it;
}

void Changed() { Opened().dirty = true; }

std::string Why(int err) { return std::strerror(err); }

// Renames `from` without replacing anything; false when `to` exists or the rename fails.
bool RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // File systems without the flag: a hard link fails on an existing name as well.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

// Moves the file out of the way under the first free name of prefs.json.bad,
// prefs.json.bad.2, ...; an earlier copy is never overwritten. Returns the name used.
std::optional<std::string> MoveAside(const std::string& path) {
    for (int n = 1; n <= 1000; ++n) {
        std::string to = path + ".bad" + (n == 1 ? "" : "." + std::to_string(n));
        if (RenameNoReplace(path, to)) return to;
        if (errno != EEXIST) return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

void SetAside(Store& s, const std::string& why) {
    if (auto to = MoveAside(s.path)) {
        Log::Warning("preferences file " + s.path + " " + why + "; set aside as " + fs::path(*to).filename().string() +
                     ", starting empty");
        return;
    }
    s.readOnly = true;
    Log::Error("preferences file " + s.path + " " + why + " and cannot be moved aside (" + Why(errno) +
               "); starting empty and leaving it untouched: preferences will not be saved");
}

// The deepest nesting of arrays and objects in a JSON text, counted without parsing.
int NestingDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

enum class ReadResult { Missing, Read, Unreadable, NotRegular };

// Reads the whole file. Opens without blocking so a FIFO in the file's place cannot hold
// up the launch, and reads only a regular file.
ReadResult ReadFile(const std::string& path, std::string& text, int& err) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::NotRegular;
    }
    char buf[65536];
    for (;;) {
        ssize_t got = ::read(fd, buf, sizeof buf);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            err = errno;
            ::close(fd);
            return ReadResult::Unreadable;
        }
        text.append(buf, static_cast<size_t>(got));
    }
    ::close(fd);
    return ReadResult::Read;
}

std::string TempPrefix(const std::string& path) { return fs::path(path).filename().string() + "."; }

std::string TempPath(const std::string& path) { return path + "." + std::to_string(::getpid()) + ".tmp"; }

// Temporary files of processes that were killed while writing: "prefs.json.PID.tmp"
// whose process is gone, and the single "prefs.json.tmp" of earlier versions.
void RemoveStaleTemporaries(const std::string& path) {
    std::error_code ec;
    const std::string prefix = TempPrefix(path);
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path(), ec)) {
        std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0)
            continue;
        std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        long pid = 0;
        auto r = std::from_chars(middle.data(), middle.data() + middle.size(), pid);
        bool stale = middle.empty() ? false : r.ec == std::errc{} && r.ptr == middle.data() + middle.size() &&
                                                  pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
                                                  errno == ESRCH;
        std::error_code rec;
        if (stale && entry.is_regular_file(rec)) fs::remove(entry.path(), rec);
    }
    std::error_code rec;
    if (fs::is_regular_file(path + ".tmp", rec)) fs::remove(path + ".tmp", rec);
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The whole state as one new file: temporary file, flush to disk, rename over the old.
bool WriteFile(const std::string& path, const std::string& text, std::string& why) {
    const std::string tmp = TempPath(path);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        why = "cannot create " + tmp + ": " + Why(errno);
        return false;
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    int err = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) == 0) {
        // The rename itself reaches the disk with the folder.
        int dir = ::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return true;
    }
    if (ok) err = errno;
    why = Why(err);
    ::unlink(tmp.c_str());
    return false;
}

void SaveAtExit() { Prefs::Save(); }

// The key as a log line can show it: valid text as it is, anything else as hex bytes.
std::string Shown(std::string_view key) {
    if (Utf8Check::Valid(key)) return "\"" + std::string(key) + "\"";
    static const char kHex[] = "0123456789abcdef";
    std::string out = "of bytes ";
    for (unsigned char c : key) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

// The file is JSON text: a key that is not UTF-8 would be written altered, and could then
// read back as another key. False (logged) when `key` cannot be stored as it is.
bool StorableKey(std::string_view key, const char* what) {
    if (Utf8Check::Valid(key)) return true;
    Log::Error(std::string("preferences: ") + what + " refused: the key " + Shown(key) + " is not UTF-8 text");
    return false;
}

}  // namespace

void Prefs::Open(const std::string& folder) {
    // Registered after the store and the log exist, so both outlive the last save.
    S();
    Log::Lines();
    static const bool atExit = std::atexit(SaveAtExit) == 0;
    (void)atExit;
    if (S().open) Save();
    Store& s = S();
    s = Store{};
    s.open = true;
    std::error_code ec;
    fs::create_directories(folder, ec);
    s.path = (fs::path(folder) / "prefs.json").string();
    RemoveStaleTemporaries(s.path);

    std::string text;
    int err = 0;
    switch (ReadFile(s.path, text, err)) {
        case ReadResult::Missing: return;
        case ReadResult::Unreadable: return SetAside(s, "cannot be read (" + Why(err) + ")");
        case ReadResult::NotRegular: return SetAside(s, "is not a regular file");
        case ReadResult::Read: break;
    }
    if (NestingDepth(text) > kMaxDepth)
        return SetAside(s, "is nested deeper than " + std::to_string(kMaxDepth) + " levels");
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return SetAside(s, "does not parse");
    if (!parsed.is_object()) return SetAside(s, "is not a JSON object");
    s.values = std::move(parsed);
}

void Prefs::Close() {
    Save();
    S() = Store{};
}

const std::string& Prefs::filePath() { return Opened().path; }

bool Prefs::HasKey(std::string_view key) { return Lookup(key) != nullptr; }

void Prefs::DeleteKey(std::string_view key) {
    if (Opened().values.erase(std::string(key))) Changed();
}

void Prefs::DeleteAll() {
    Opened().values = nlohmann::json::object();
    Changed();
}

std::optional<int> Prefs::TryGetInt(std::string_view key) {
    const auto* v = Lookup(key);
    if (!v || !v->is_number_integer()) return std::nullopt;
    // Unsigned beyond the signed range would wrap to a negative value.
    if (v->is_number_unsigned()) {
        auto u = v->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
        return static_cast<int>(u);
    }
    auto n = v->get<std::int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<int>(n);
}

int Prefs::GetInt(std::string_view key, int defaultValue) { return TryGetInt(key).value_or(defaultValue); }

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const auto* v = Lookup(key);
    if (!v || !v->is_number_float()) return defaultValue;
    return v->get<float>();
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const auto* v = Lookup(key);
    if (!v || !v->is_string()) return std::string(defaultValue);
    return v->get<std::string>();
}

bool Prefs::SetInt(std::string_view key, int value) {
    if (!StorableKey(key, "SetInt")) return false;
    Opened().values[std::string(key)] = value;
    Changed();
    return true;
}

bool Prefs::SetFloat(std::string_view key, float value) {
    if (!StorableKey(key, "SetFloat")) return false;
    // JSON has no NaN or infinities: they would read back as something else.
    if (!std::isfinite(value)) {
        Log::Error("preferences: SetFloat refused: the value for " + Shown(key) + " is not a finite number");
        return false;
    }
    // Stored through the float's shortest decimal form, so the file reads 0.1, not
    // 0.10000000149011612.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf - 1, value);
    *r.ptr = 0;
    Opened().values[std::string(key)] = std::strtod(buf, nullptr);
    Changed();
    return true;
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
    if (!StorableKey(key, "SetString")) return false;
    if (!Utf8Check::Valid(value)) {
        Log::Error("preferences: SetString refused: the value for " + Shown(key) + " is not UTF-8 text");
        return false;
    }
    Opened().values[std::string(key)] = std::string(value);
    Changed();
    return true;
}

bool Prefs::Save() {
    Store& s = S();
    if (!s.open || !s.dirty) return true;
    if (s.readOnly) return false;
    // Every key and text in the store is UTF-8 (the parser and the setters see to it), so
    // the strict writer never meets one it would have to alter.
    std::string text;
    try {
        text = s.values.dump(2, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (const nlohmann::json::exception& e) {
        Log::Error(std::string("preferences not written: ") + e.what());
        return false;
    }
    text.push_back('\n');
    std::string why;
    if (!WriteFile(s.path, text, why)) {
        if (!s.failing) Log::Error("cannot write preferences to " + s.path + ": " + why + "; will try again");
        s.failing = true;
        return false;
    }
    if (s.failing) Log::Write("preferences written to " + s.path + " again");
    s.failing = false;
    s.dirty = false;
    ++s.writes;
    return true;
}

bool Prefs::pending() { return S().open && S().dirty; }
long Prefs::writeCount() { return S().writes; }
bool Prefs::readOnly() { return S().readOnly; }

}  // namespace eng
