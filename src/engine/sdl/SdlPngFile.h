// Writes an art picture to a PNG file through SDL2_image, for the tools that paint files.
#pragma once

#include <string>

#include "engine/render/art/Image.h"

namespace eng {

class SdlPngFile {
public:
    // Writes `img` with its alpha to `path`; false with `error` set when it cannot.
    static bool Write(const art::Image& img, const std::string& path, std::string& error);
};

}  // namespace eng
