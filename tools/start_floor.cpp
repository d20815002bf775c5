// start_floor: the least a start can cost here, the floor the game's benchmark prints
// beside its start-up figure. From main to one line of text drawn with SDL_ttf (one font);
// with --window, also a window and renderer opened and that frame presented. Prints the
// milliseconds and the peak resident memory in MiB on standard output.
//   start_floor [--headless|--window]
#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// This process's own peak resident memory in MiB. Not getrusage: its peak survives exec,
// so a child spawned by the game would report the game's.
double PeakMiB() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return -1;
}
}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    const bool window = argc > 1 && !std::strcmp(argv[1], "--window");
    if (SDL_Init(window ? SDL_INIT_VIDEO : 0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "start_floor: %s\n", SDL_GetError());
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(kFont, 32);
    if (!font) {
        std::fprintf(stderr, "start_floor: %s\n", TTF_GetError());
        return 1;
    }
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Tarnwhistle", SDL_Color{255, 255, 255, 255});
    if (!text) return 1;
    SDL_Window* w = nullptr;
    SDL_Renderer* r = nullptr;
    if (window) {
        w = SDL_CreateWindow("start_floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720, 0);
        r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!r) {
            std::fprintf(stderr, "start_floor: %s\n", SDL_GetError());
            return 1;
        }
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, text);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_Rect at{10, 10, text->w, text->h};
        SDL_RenderCopy(r, t, nullptr, &at);
        SDL_RenderPresent(r);
        SDL_DestroyTexture(t);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.3f %.1f\n", ms, PeakMiB());
    std::fflush(stdout);
    SDL_FreeSurface(text);
    if (r) SDL_DestroyRenderer(r);
    if (w) SDL_DestroyWindow(w);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
