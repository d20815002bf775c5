// SDL2_image decodes from memory; the surface is converted to straight RGBA bytes.
#include "engine/sdl/SdlPictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>

namespace eng {
namespace {

// Pictures come off the network: a few bytes may declare a size whose pixels would not fit
// in memory. 4096 x 4096 is far above any icon or share picture.
constexpr std::uint64_t kMaxPixels = 4096ull * 4096ull;

std::uint32_t BigEndian(const std::string& b, size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<std::uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}

// The width and height a PNG, GIF or JPEG header declares; zero when the header names none.
std::uint64_t DeclaredPixels(const std::string& b) {
    if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && b.compare(12, 4, "IHDR") == 0)
        return std::uint64_t{BigEndian(b, 16, 4)} * BigEndian(b, 20, 4);
    if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0)) {
        auto le = [&](size_t at) { return std::uint64_t{static_cast<std::uint8_t>(b[at])} |
                                          std::uint64_t{static_cast<std::uint8_t>(b[at + 1])} << 8; };
        return le(6) * le(8);
    }
    if (b.size() >= 4 && static_cast<std::uint8_t>(b[0]) == 0xFF && static_cast<std::uint8_t>(b[1]) == 0xD8) {
        // Walk the segments to the first start-of-frame, which holds the size.
        size_t at = 2;
        while (at + 9 <= b.size() && static_cast<std::uint8_t>(b[at]) == 0xFF) {
            const std::uint8_t marker = static_cast<std::uint8_t>(b[at + 1]);
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) return std::uint64_t{BigEndian(b, at + 5, 2)} * BigEndian(b, at + 7, 2);
            at += 2 + BigEndian(b, at + 2, 2);
        }
    }
    return 0;
}

}  // namespace

std::optional<art::Image> SdlPictureDecoder::Decode(const std::string& bytes, std::string& error) const {
    if (bytes.empty()) {
        error = "empty picture";
        return std::nullopt;
    }
    if (DeclaredPixels(bytes) > kMaxPixels) {
        error = "picture too large";
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        error = std::string("not a picture: ") + IMG_GetError();
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = std::string("cannot convert picture: ") + SDL_GetError();
        return std::nullopt;
    }
    art::Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.pixels().data() + static_cast<size_t>(y) * rgba->w,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace eng
