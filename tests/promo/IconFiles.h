// Test pictures: small PNG icons painted in one colour with a lighter band, and the
// server folder the more-games tests fill.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace promo_test {

inline bool WriteIcon(const std::string& path, std::uint8_t r, std::uint8_t g, std::uint8_t b, int size = 64) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    auto* px = static_cast<std::uint8_t*>(s->pixels);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = px + y * s->pitch + x * 4;
            // A diagonal band a shade lighter, so an icon reads as a picture, not a box.
            const bool band = std::abs(x - y) < size / 6;
            p[0] = band ? static_cast<std::uint8_t>(std::min(255, r + 70)) : r;
            p[1] = band ? static_cast<std::uint8_t>(std::min(255, g + 70)) : g;
            p[2] = band ? static_cast<std::uint8_t>(std::min(255, b + 70)) : b;
            p[3] = 255;
        }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// DIR/moregame/games.json and DIR/moregame/icons/, as the server serves them.
inline void WriteCatalogue(const std::string& dir, const std::string& json) {
    std::filesystem::create_directories(dir + "/moregame/icons");
    std::ofstream(dir + "/moregame/games.json", std::ios::binary) << json;
}

// One catalogue entry with every key; `icon` is the whole address.
inline std::string GameJson(const std::string& id, const std::string& title, const std::string& icon,
                            const std::string& status = "1", const std::string& appleId = "1234567890") {
    return R"({"id":")" + id + R"(","status":")" + status + R"(","title_zh":")" + title + R"( 中文","title_en":")" +
           title + R"(","desc_zh":"中文说明","desc_en":"A game about )" + title + R"(","apple_id":")" + appleId +
           R"(","icon":")" + icon + R"("})";
}

}  // namespace promo_test
