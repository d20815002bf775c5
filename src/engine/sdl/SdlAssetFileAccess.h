// The Android build's file access: the package's assets, read through SDL's RWops.
#pragma once

#include <string>

#include "engine/core/FileAccess.h"

namespace eng {

// On Android SDL_RWFromFile reads a relative name from the app's files folder when it is
// there, else from the APK's assets; the game writes no file under an asset's name. On the
// desktop `prefix` (a folder ending in '/') stands in for the package, for the tests.
class SdlAssetFileAccess : public FileAccess {
public:
    explicit SdlAssetFileAccess(std::string prefix = {}) : prefix_(std::move(prefix)) {}

    std::optional<std::vector<std::uint8_t>> Read(const std::string& path) const override;
    bool Exists(const std::string& path) const override;
    // None: the assets live inside the package, so fonts are opened from their bytes.
    std::optional<std::string> NativePath(const std::string& path) const override { return std::nullopt; }
    std::string Describe() const override;

private:
    std::string prefix_;
};

}  // namespace eng
