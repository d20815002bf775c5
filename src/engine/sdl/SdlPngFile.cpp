// PNG files of art pictures: the picture's own bytes wrapped in a surface, no copy.
#include "engine/sdl/SdlPngFile.h"

#include <SDL.h>
#include <SDL_image.h>

namespace eng {

bool SdlPngFile::Write(const art::Image& img, const std::string& path, std::string& error) {
    if (img.empty()) {
        error = "the picture is empty";
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img.bytes()), img.width(),
                                                        img.height(), 32, img.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = std::string("cannot wrap the picture: ") + SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace eng
