// Line layout over shaped runs: baselines shared per line, lines aligned in the block.
#include "engine/sdl/SdlTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/text/FontLocator.h"

namespace eng {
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
    if (auto file = FontLocator::Locate(face)) {
        if (!file->path.empty()) {
            font = TTF_OpenFont(file->path.c_str(), pixelSize);
        } else if (const auto* bytes = FontBytes(face, file->asset)) {
            // FreeType reads the font while it is open: the bytes outlive every size of it.
            font = TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1, pixelSize);
        }
        if (!font) Log::Error("cannot open font " + file->path + file->asset + ": " + TTF_GetError());
    }
    fonts_[key] = font;  // a failure is remembered too: no retry every frame
    return font;
}

const std::vector<std::uint8_t>* SdlTextRasterizer::FontBytes(FontFace face, const std::string& asset) {
    auto it = fontBytes_.find(static_cast<int>(face));
    if (it == fontBytes_.end()) it = fontBytes_.emplace(static_cast<int>(face), Resources::LoadBytes(asset)).first;
    return it->second && !it->second->empty() ? &*it->second : nullptr;
}

SdlTextRasterizer::Line SdlTextRasterizer::ShapeLine(const TextLine& line, int pixelSize) {
    static const SDL_Color kWhite{255, 255, 255, 255};
    Line out;
    for (const TextRun& run : line.runs) {
        TTF_Font* font = FontFor(run.face, pixelSize);
        if (!font || run.text.empty()) continue;
        // Fonts are shared by every run of their face: set the run's own shaping.
        TTF_SetFontDirection(font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font, TextItemizer::ScriptTag(run.script));
        SDL_Surface* shaped = TTF_RenderUTF8_Blended(font, run.text.c_str(), kWhite);
        if (!shaped) continue;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shaped, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(shaped);
        if (!rgba) continue;
        out.runs.push_back({rgba, TTF_FontAscent(font)});
        out.width += rgba->w;
        out.ascent = std::max(out.ascent, TTF_FontAscent(font));
        out.height = std::max({out.height, TTF_FontLineSkip(font), rgba->h});
    }
    if (out.runs.empty()) {  // an empty line still takes its place
        if (TTF_Font* base = FontFor(FontFace::Sans, pixelSize)) {
            out.ascent = TTF_FontAscent(base);
            out.height = TTF_FontLineSkip(base);
        }
    }
    return out;
}

void SdlTextRasterizer::Blit(SDL_Surface* s, art::Image& img, int x0, int y0) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            std::uint8_t a = row[x * 4 + 3];
            if (a == 0) continue;
            art::Rgba8 old = img.At(x0 + x, y0 + y);
            img.Set(x0 + x, y0 + y, {255, 255, 255, std::max(old.a, a)});
        }
    }
    SDL_UnlockSurface(s);
}

// Lines are shaped run by run, the runs of a line share one baseline (the highest
// ascent of their fonts), and each line is aligned within the widest.
std::optional<art::Image> SdlTextRasterizer::Rasterize(const std::vector<TextLine>& lines, const TextStyle& style) {
    if (!ready_) return std::nullopt;
    std::vector<Line> layout;
    layout.reserve(lines.size());
    int blockWidth = 0;
    bool anyGlyphs = false;
    for (const TextLine& line : lines) {
        layout.push_back(ShapeLine(line, style.pixelSize));
        blockWidth = std::max(blockWidth, layout.back().width);
        anyGlyphs = anyGlyphs || !layout.back().runs.empty();
    }
    auto step = [&](const Line& l) { return static_cast<int>(std::lround(l.height * std::max(0.0f, style.lineSpacing))); };
    int blockHeight = 0;
    for (size_t i = 0; i < layout.size(); ++i) blockHeight += i + 1 < layout.size() ? step(layout[i]) : layout[i].height;
    if (!anyGlyphs) {
        for (Line& l : layout)
            for (Run& r : l.runs) SDL_FreeSurface(r.surface);
        return std::nullopt;
    }

    // White everywhere, coverage in alpha: filtering at glyph edges never pulls in black.
    art::Image img(blockWidth + 2 * kMargin, blockHeight + 2 * kMargin, {255, 255, 255, 0});
    int top = kMargin;
    for (Line& l : layout) {
        int x = kMargin;
        if (style.alignment == TextAlignment::Center) x += (blockWidth - l.width) / 2;
        else if (style.alignment == TextAlignment::Right) x += blockWidth - l.width;
        for (Run& r : l.runs) {
            Blit(r.surface, img, x, top + l.ascent - r.ascent);
            x += r.surface->w;
            SDL_FreeSurface(r.surface);
        }
        top += step(l);
    }
    return img;
}

}  // namespace eng
