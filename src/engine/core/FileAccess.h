// Where the game's read-only files come from: folders on the desktop, the package's assets on Android.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Paths are relative and '/'-separated ("lang/English.txt", "fonts/DejaVuSans.ttf"); an
// empty or absolute path, or one with a ".." part, names nothing in any back end.
class FileAccess {
public:
    virtual ~FileAccess() = default;

    // The bytes of `path`, or nothing when it is not there or cannot be read.
    virtual std::optional<std::vector<std::uint8_t>> Read(const std::string& path) const = 0;
    virtual bool Exists(const std::string& path) const = 0;
    // A file-system path for `path` where the back end has one (a folder's file), for the
    // libraries that open files themselves; a package's assets have none.
    virtual std::optional<std::string> NativePath(const std::string& path) const = 0;
    // Where it reads from, for messages.
    virtual std::string Describe() const = 0;

    // True for a path that may name a file: relative, not empty, never climbing out.
    static bool IsPlainPath(const std::string& path);
};

}  // namespace eng
