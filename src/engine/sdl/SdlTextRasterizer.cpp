// Line layout over shaped runs: baselines shared per line, lines aligned in the block.
#include "engine/sdl/SdlTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/text/FontLocator.h"

namespace eng {
namespace {

struct PlacedRun {
    SDL_Surface* surface = nullptr;  // RGBA32
    int ascent = 0;
};

struct LineLayout {
    std::vector<PlacedRun> runs;
    int width = 0;
    int ascent = 0;
    int height = 0;
};

}  // namespace

SdlTextRasterizer::SdlTextRasterizer() {
    ready_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ready_) Log::Error(std::string("text cannot be drawn: TTF_Init failed: ") + TTF_GetError());
}

SdlTextRasterizer::~SdlTextRasterizer() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    fonts_.clear();
    if (ready_) TTF_Quit();
}

TTF_Font* SdlTextRasterizer::FontFor(FontFace face, int pixelSize) {
    auto key = std::make_pair(static_cast<int>(face), pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    if (auto path = FontLocator::Locate(face)) {
        font = TTF_OpenFont(path->c_str(), pixelSize);
        if (!font) Log::Error("cannot open font " + *path + ": " + TTF_GetError());
    }
    fonts_[key] = font;  // a failure is remembered too: no retry every frame
    return font;
}

std::optional<art::Image> SdlTextRasterizer::Rasterize(const std::vector<TextLine>& lines, const TextStyle& style) {
    if (!ready_) return std::nullopt;
    const SDL_Color white{255, 255, 255, 255};
    std::vector<LineLayout> layout(lines.size());
    TTF_Font* base = FontFor(FontFace::Sans, style.pixelSize);
    int blockWidth = 0;
    bool anyGlyphs = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        LineLayout& ll = layout[i];
        for (const TextRun& run : lines[i].runs) {
            TTF_Font* font = FontFor(run.face, style.pixelSize);
            if (!font || run.text.empty()) continue;
            TTF_SetFontDirection(font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
            TTF_SetFontScriptName(font, TextItemizer::ScriptTag(run.script));
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.text.c_str(), white);
            if (!s) continue;
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
            if (!rgba) continue;
            ll.runs.push_back({rgba, TTF_FontAscent(font)});
            ll.width += rgba->w;
            ll.ascent = std::max(ll.ascent, TTF_FontAscent(font));
            ll.height = std::max(ll.height, std::max(TTF_FontLineSkip(font), rgba->h));
            anyGlyphs = true;
        }
        if (ll.runs.empty() && base) {  // an empty line still takes its place
            ll.ascent = TTF_FontAscent(base);
            ll.height = TTF_FontLineSkip(base);
        }
        blockWidth = std::max(blockWidth, ll.width);
    }
    if (!anyGlyphs) return std::nullopt;

    int step = 0, blockHeight = 0;
    for (size_t i = 0; i < layout.size(); ++i) {
        step = static_cast<int>(std::lround(layout[i].height * std::max(0.0f, style.lineSpacing)));
        blockHeight += i + 1 < layout.size() ? step : layout[i].height;
    }
    // White everywhere, coverage in alpha: filtering at glyph edges never pulls in black.
    art::Image img(blockWidth + 2 * kMargin, blockHeight + 2 * kMargin, {255, 255, 255, 0});
    int top = kMargin;
    for (LineLayout& ll : layout) {
        int x = kMargin;
        if (style.alignment == TextAlignment::Center) x += (blockWidth - ll.width) / 2;
        else if (style.alignment == TextAlignment::Right) x += blockWidth - ll.width;
        for (PlacedRun& run : ll.runs) {
            SDL_Surface* s = run.surface;
            int y0 = top + ll.ascent - run.ascent;
            SDL_LockSurface(s);
            for (int y = 0; y < s->h; ++y) {
                const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
                for (int px = 0; px < s->w; ++px) {
                    std::uint8_t a = row[px * 4 + 3];
                    if (a == 0) continue;
                    art::Rgba8 old = img.At(x + px, y0 + y);
                    img.Set(x + px, y0 + y, {255, 255, 255, std::max(old.a, a)});
                }
            }
            SDL_UnlockSurface(s);
            x += s->w;
            SDL_FreeSurface(s);
        }
        top += static_cast<int>(std::lround(ll.height * std::max(0.0f, style.lineSpacing)));
    }
    return img;
}

}  // namespace eng
