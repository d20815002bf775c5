// Files of the more-games cache folder: read whole, and written whole under a plain name.
#pragma once

#include <optional>
#include <string>

class CacheFolder {
public:
    // The "file:///" address the HTTP client reads `path` by; bytes other than letters,
    // digits, "/", ":", ".", "-", "_" and "~" are %-escaped.
    static std::string FileUrl(const std::string& path);
    static bool Exists(const std::string& path);
    // The whole file, or nothing when it cannot be read.
    static std::optional<std::string> Read(const std::string& path);
    // Writes `bytes` as `folder` + `name`, replacing the file at once (a temporary file
    // renamed over it), so a reader never sees half a file. Refuses, with a log line,
    // a name that is not plain: nothing lands outside the folder.
    static bool Write(const std::string& folder, const std::string& name, const std::string& bytes);
};
