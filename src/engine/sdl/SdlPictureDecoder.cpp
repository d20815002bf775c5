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

enum class Format { Unknown, Png, Jpeg };

struct Declared {
    Format format = Format::Unknown;
    std::uint32_t width = 0, height = 0;
    bool found = false;  // the header names a size
};

std::uint32_t BigEndian(const std::string& b, size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<std::uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}

std::uint8_t At(const std::string& b, size_t i) { return static_cast<std::uint8_t>(b[i]); }

// A JPEG's size is in its first start-of-frame segment. The segments are walked as the
// decoder reads them (fill bytes, markers without a length, lengths); anything else ends
// the walk without a size, and such a file is not decoded.
void ReadJpegSize(const std::string& b, Declared& d) {
    size_t at = 2;
    for (;;) {
        if (at >= b.size() || At(b, at) != 0xFF) return;
        while (at + 1 < b.size() && At(b, at + 1) == 0xFF) ++at;
        if (at + 1 >= b.size()) return;
        const std::uint8_t marker = At(b, at + 1);
        const bool standalone = marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
        if (standalone) {
            at += 2;
            continue;
        }
        // The image data or its end before any frame: no size.
        if (marker == 0xDA || marker == 0xD9 || marker == 0xD8 || marker == 0x00) return;
        if (at + 4 > b.size()) return;
        const std::uint32_t length = BigEndian(b, at + 2, 2);
        if (length < 2) return;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 8 || at + 9 > b.size()) return;
            d.height = BigEndian(b, at + 5, 2);
            d.width = BigEndian(b, at + 7, 2);
            d.found = true;
            return;
        }
        at += 2 + length;
    }
}

// The format by the bytes' signature, and the size its header declares. Only PNG and JPEG
// are pictures of the game; a PNG's size is its first chunk, which must be the header.
Declared ReadHeader(const std::string& b) {
    Declared d;
    if (b.size() >= 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
        d.format = Format::Png;
        if (b.size() >= 24 && b.compare(12, 4, "IHDR") == 0) {
            d.width = BigEndian(b, 16, 4);
            d.height = BigEndian(b, 20, 4);
            d.found = true;
        }
    } else if (b.size() >= 3 && At(b, 0) == 0xFF && At(b, 1) == 0xD8 && At(b, 2) == 0xFF) {
        d.format = Format::Jpeg;
        ReadJpegSize(b, d);
    }
    return d;
}

// Empty when a picture of this size may be decoded, else why not.
std::string SizeRefusal(std::uint64_t width, std::uint64_t height) {
    if (width == 0 || height == 0)
        return "picture of no pixels: " + std::to_string(width) + " x " + std::to_string(height);
    if (width * height > kMaxPixels)
        return "picture too large: " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    return {};
}

}  // namespace

std::optional<art::Image> SdlPictureDecoder::Decode(const std::string& bytes, std::string& error) const {
    if (bytes.empty()) {
        error = "empty picture";
        return std::nullopt;
    }
    const Declared declared = ReadHeader(bytes);
    if (declared.format == Format::Unknown) {
        error = "not a picture: neither PNG nor JPEG";
        return std::nullopt;
    }
    if (!declared.found) {
        error = "not a picture: the header declares no size";
        return std::nullopt;
    }
    error = SizeRefusal(declared.width, declared.height);
    if (!error.empty()) return std::nullopt;
    // The typed loader: SDL2_image would otherwise guess the format from the content and
    // read formats whose size is declared elsewhere.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = nullptr;
    if (rw) loaded = declared.format == Format::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    if (rw) SDL_RWclose(rw);
    if (!loaded) {
        error = std::string("not a picture: ") + IMG_GetError();
        return std::nullopt;
    }
    // The decoder answers with the size it really made, which is checked again.
    error = SizeRefusal(static_cast<std::uint64_t>(loaded->w > 0 ? loaded->w : 0),
                        static_cast<std::uint64_t>(loaded->h > 0 ? loaded->h : 0));
    if (!error.empty()) {
        SDL_FreeSurface(loaded);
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
