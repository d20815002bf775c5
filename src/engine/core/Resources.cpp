// Resource lookup through the installed file access, by default over the asset folders.
#include "engine/core/Resources.h"

#include <filesystem>

#include "engine/core/AssetRoot.h"
#include "engine/core/FolderFileAccess.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

// Without an asset root the list stays empty, rather than holding one empty folder name.
std::vector<std::string> DefaultSearchPath() {
    if (AssetRoot().empty()) return {};
    return {AssetRoot()};
}

// The default access is built on the first call, so AssetRoot() is not consulted earlier. Even
// Use() builds it first, since it needs this pointer to assign to.
std::unique_ptr<FileAccess>& Installed() {
    // The desktop's back end takes its folders from the one call that resolves them.
    static std::unique_ptr<FileAccess> access = std::make_unique<FolderFileAccess>(DefaultSearchPath());
    return access;
}

}  // namespace

// A null access is ignored, which keeps the pointer Access() dereferences non-null. Replacing the
// access destroys the old one, so a reference kept from Access() must not outlive this call.
void Resources::Use(std::unique_ptr<FileAccess> access) {
    if (access) Installed() = std::move(access);
}

const FileAccess& Resources::Access() { return *Installed(); }

void Resources::SetSearchPath(std::vector<std::string> folders) {
    Use(std::make_unique<FolderFileAccess>(std::move(folders)));
}

std::vector<std::string> Resources::SearchPath() {
    auto* folders = dynamic_cast<const FolderFileAccess*>(Installed().get());
    return folders ? folders->folders() : std::vector<std::string>{};
}

std::optional<std::string> Resources::Locate(const std::string& path) { return Access().NativePath(path); }

bool Resources::Exists(const std::string& path) { return Access().Exists(path); }

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(const std::string& path) {
    auto bytes = Access().Read(path);
    // The second lookup runs only after a failed read, to tell a missing path from one that exists
    // but can't be read.
    if (!bytes)
        Log::Error((Access().Exists(path) ? "resource unreadable: " : "resource not found: ") + path + " (in " +
                   Access().Describe() + ")");
    return bytes;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto bytes = LoadBytes(path);
    if (!bytes) return std::nullopt;
    // Bytes are copied unchanged; an empty resource gives an empty string, not nullopt.
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace eng
