// Whole-file reads and replacing writes in the cache folder.
#include "promo/CacheFolder.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "promo/CacheFileName.h"

// Reads and writes cache files whole and turns a path into a file address. Write checks the name,
// fills a ".part" file beside the target and renames it into place, so a failed write leaves the
// earlier file as it was. File errors come back as false or an empty optional.
std::string CacheFolder::FileUrl(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file://";
    if (path.empty() || path.front() != '/') out += '/';
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == ':' || c == '.' || c == '-' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits come first: a space, 0x20, becomes "%20".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool CacheFolder::Exists(const std::string& path) {
    // With an error code, a path that cannot be examined gives false instead of an exception.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> CacheFolder::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    // An empty file sets the fail state on `s`, not on `in`, so it reads as an empty text rather
    // than nothing.
    if (in.bad()) return std::nullopt;
    return s.str();
}

bool CacheFolder::Write(const std::string& folder, const std::string& name, const std::string& bytes) {
    if (!CacheFileName::IsPlain(name)) {
        eng::Log::Warning("more games: not a plain file name, not cached");
        return false;
    }
    // No separator is added, so `folder` must end with one.
    const std::string path = folder + name;
    const std::string part = path + ".part";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings out errors on buffered bytes before the stream is tested.
        out.flush();
        if (!out) {
            eng::Log::Warning("more games: cannot write " + path);
            std::error_code ec;
            std::filesystem::remove(part, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) {
        eng::Log::Warning("more games: cannot write " + path + ": " + ec.message());
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}
