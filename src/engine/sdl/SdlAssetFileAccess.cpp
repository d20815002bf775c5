// Package assets through SDL_RWops: opened, sized, read whole, closed.
#include "engine/sdl/SdlAssetFileAccess.h"

#include <SDL.h>

namespace eng {

std::optional<std::vector<std::uint8_t>> SdlAssetFileAccess::Read(const std::string& path) const {
    if (!IsPlainPath(path)) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromFile((prefix_ + path).c_str(), "rb");
    if (!rw) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    Sint64 size = SDL_RWsize(rw);
    bool whole = size >= 0;
    if (whole && size > 0) {
        bytes.resize(static_cast<size_t>(size));
        // A short read is a damaged or vanished file, not a shorter one.
        whole = SDL_RWread(rw, bytes.data(), 1, bytes.size()) == bytes.size();
    }
    SDL_RWclose(rw);
    if (!whole) return std::nullopt;
    return bytes;
}

bool SdlAssetFileAccess::Exists(const std::string& path) const {
    if (!IsPlainPath(path)) return false;
    SDL_RWops* rw = SDL_RWFromFile((prefix_ + path).c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

std::string SdlAssetFileAccess::Describe() const {
    return prefix_.empty() ? "the package's assets" : "the assets below " + prefix_;
}

}  // namespace eng
