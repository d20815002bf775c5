// The asset root: the one place that decides where assets are read from.
#include "engine/core/AssetRoot.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace eng {

std::string AssetRootFor(const std::string& executable) {
    const fs::path bin = fs::path(executable).parent_path();
    for (const fs::path& candidate : {bin / ".." / "share" / "tarnwhistle", bin / "assets", bin / ".." / "assets"}) {
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
    }
    return {};
}

const std::string& AssetRoot() {
    static const std::string root = [] {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : AssetRootFor(exe.string());
    }();
    return root;
}

}  // namespace eng
