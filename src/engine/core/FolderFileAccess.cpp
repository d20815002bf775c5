// Files below a list of folders; only regular files count, so a folder never reads as one.
#include "engine/core/FolderFileAccess.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace eng {

// Resolves relative paths against the folder list: NativePath searches once IsPlainPath has
// accepted the path, and Exists and Read both go through it, so they agree on which file is meant.
bool FileAccess::IsPlainPath(const std::string& path) {
    fs::path rel(path);
    // The leading '/' has its own test because on Windows "/x" lacks a drive and is_absolute() is
    // false for it.
    if (path.empty() || rel.is_absolute() || path.front() == '/') return false;
    // Whole parts are compared: "a/../b" is refused, "a..b" passes.
    for (const auto& part : rel)
        if (part == "..") return false;
    return true;
}

std::optional<std::string> FolderFileAccess::NativePath(const std::string& path) const {
    if (!IsPlainPath(path)) return std::nullopt;
    for (const auto& folder : folders_) {
        fs::path full = fs::path(folder) / path;
        std::error_code ec;
        // With `ec` a failed check doesn't throw; the search moves on to the next folder.
        if (fs::is_regular_file(full, ec)) return full.string();
    }
    return std::nullopt;
}

bool FolderFileAccess::Exists(const std::string& path) const { return NativePath(path).has_value(); }

std::optional<std::vector<std::uint8_t>> FolderFileAccess::Read(const std::string& path) const {
    auto full = NativePath(path);
    if (!full) return std::nullopt;
    std::ifstream in(*full, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty vector, not nullopt.
    std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::string FolderFileAccess::Describe() const {
    std::string out;
    for (const auto& folder : folders_) out += (out.empty() ? "" : ", ") + folder;
    return out.empty() ? "no folder" : out;
}

}  // namespace eng
