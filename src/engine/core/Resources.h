// Read-only game resources (language files, text tables, settings, fonts) by path below assets/.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileAccess.h"

namespace eng {

class Resources {
public:
    // Reads through `access` from now on: the Android build's package assets, say. By
    // default the desktop's folders (SearchPath).
    static void Use(std::unique_ptr<FileAccess> access);
    static const FileAccess& Access();

    // Reads from these folders, in order; the first holding the path wins. By default the
    // one AssetRoot() finds beside the running binary.
    static void SetSearchPath(std::vector<std::string> folders);
    // The folders read from; empty when the file access is not a folder list.
    static std::vector<std::string> SearchPath();

    // The bytes or text of `path` (for example "lang/English.txt"), or nothing when it is
    // not there; a missing resource is also written to the log.
    static std::optional<std::vector<std::uint8_t>> LoadBytes(const std::string& path);
    static std::optional<std::string> LoadText(const std::string& path);
    // Whether `path` is there, without a log line when it is not.
    static bool Exists(const std::string& path);
    // Full file-system path of a resource, or nothing (also when it is in a package).
    static std::optional<std::string> Locate(const std::string& path);
};

}  // namespace eng
