// What kind of drawing device a run asks for: none, an offscreen frame, or a window.
#pragma once

#include <string>

#include "engine/render/art/Image.h"

namespace eng {

struct RenderDeviceOptions {
    enum class Mode {
        Null,       // headless, no screenshots: draw nothing
        Offscreen,  // headless with screenshots: a software renderer of the window's size
        Window,     // a resizable window
    };
    Mode mode = Mode::Null;
    int width = 1280, height = 720;  // pixels
    bool fullscreen = false;         // the desktop's size, borderless
    bool vsync = true;               // off for benchmarks
    bool softwareOnly = false;       // a window drawn by SDL's software renderer
    std::string title = "Tarnwhistle";
    art::Image icon;                 // the window's icon; none when empty

    // Headless runs draw only when a script will take screenshots.
    static Mode ModeFor(bool headless, bool wantsFrames) {
        return !headless ? Mode::Window : wantsFrames ? Mode::Offscreen : Mode::Null;
    }
};

}  // namespace eng
