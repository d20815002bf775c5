// Draws itemized text with SDL2_ttf (HarfBuzz shaping), one run at a time, into a picture.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/render/text/TextRasterizer.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace eng {

// Fonts open on first use per face and pixel size and stay open. SDL2_ttf shapes each
// run with HarfBuzz (Arabic joining and right-to-left, CJK) but neither reorders mixed
// directions nor falls back between fonts: the itemizer has already split the runs by
// direction and face, and each run sets the direction and script of its font here.
class SdlTextRasterizer : public TextRasterizer {
public:
    SdlTextRasterizer();
    ~SdlTextRasterizer() override;
    SdlTextRasterizer(const SdlTextRasterizer&) = delete;
    SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;

    bool ready() const { return ready_; }
    std::optional<art::Image> Rasterize(const std::vector<TextLine>& lines, const TextStyle& style) override;

    // Transparent border around each text picture, so filtering at its edge stays clean.
    static constexpr int kMargin = 2;  // pixels

private:
    struct Run {
        SDL_Surface* surface = nullptr;  // RGBA32, owned until composed
        int ascent = 0;
    };
    struct Line {
        std::vector<Run> runs;
        int width = 0, ascent = 0, height = 0;
    };
    TTF_Font* FontFor(FontFace face, int pixelSize);
    // The bytes of a face's font resource, read once; nullptr when it cannot be read.
    const std::vector<std::uint8_t>* FontBytes(FontFace face, const std::string& asset);
    Line ShapeLine(const TextLine& line, int pixelSize);
    static void Blit(SDL_Surface* s, art::Image& img, int x0, int y0);

    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    std::map<int, std::optional<std::vector<std::uint8_t>>> fontBytes_;
    bool ready_ = false;
};

}  // namespace eng
