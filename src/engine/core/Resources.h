// Read-only game resources (language files, text tables, settings) by path below assets/.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Resources {
public:
    // Folders searched in order; the first holding the path wins. By default the one
    // AssetRoot() finds beside the running binary.
    static void SetSearchPath(std::vector<std::string> folders);
    static const std::vector<std::string>& SearchPath();

    // The bytes or text of `path` (for example "lang/English.txt"), or nothing when no
    // folder holds it; a missing resource is also written to the log.
    static std::optional<std::vector<std::uint8_t>> LoadBytes(const std::string& path);
    static std::optional<std::string> LoadText(const std::string& path);
    // Full file-system path of a resource, or nothing.
    static std::optional<std::string> Locate(const std::string& path);
};

}  // namespace eng
