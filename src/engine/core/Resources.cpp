// Resource lookup over a list of asset folders.
#include "engine/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/AssetRoot.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

std::vector<std::string> DefaultSearchPath() {
    if (AssetRoot().empty()) return {};
    return {AssetRoot()};
}

std::vector<std::string>& Folders() {
    static std::vector<std::string> folders = DefaultSearchPath();
    return folders;
}

}  // namespace

void Resources::SetSearchPath(std::vector<std::string> folders) { Folders() = std::move(folders); }
const std::vector<std::string>& Resources::SearchPath() { return Folders(); }

std::optional<std::string> Resources::Locate(const std::string& path) {
    // Resource paths are relative and never climb out of the asset folders.
    fs::path rel(path);
    if (path.empty() || rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    for (const auto& folder : Folders()) {
        fs::path full = fs::path(folder) / rel;
        std::error_code ec;
        if (fs::is_regular_file(full, ec)) return full.string();
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(const std::string& path) {
    auto full = Locate(path);
    if (!full) {
        Log::Error("resource not found: " + path);
        return std::nullopt;
    }
    std::ifstream in(*full, std::ios::binary);
    if (!in) {
        Log::Error("resource unreadable: " + *full);
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto bytes = LoadBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace eng
