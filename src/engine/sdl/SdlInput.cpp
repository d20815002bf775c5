// SDL event translation for the input system.
#include "engine/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace eng {

// Translates SDL's events into calls on the input system and keeps the state this needs: taken
// finger numbers, window and pixel sizes, the screen's orientation and the open accelerometer.
// Pump polls the queue and offers each event to Handle; one that Handle declines goes on to the
// quit check and the caller's callback. Positions are scaled to pixels with a bottom-left origin,
// then shifted into the game's area. Mouse and touches share one set of finger numbers, so
// mouseDown_ and fingers_ must change together with the FingerDown and FingerUp calls.
SdlInput::~SdlInput() { CloseAccelerometer(); }

// Each size is kept at 1 or more because MousePixels divides by the window's.
void SdlInput::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    windowWidth_ = std::max(1, windowWidth);
    windowHeight_ = std::max(1, windowHeight);
    pixelWidth_ = std::max(1, pixelWidth);
    pixelHeight_ = std::max(1, pixelHeight);
}

void SdlInput::AttachWindow(SDL_Window* window) {
    window_ = window;
    ReadWindowSize();
}

void SdlInput::ReadWindowSize() {
    if (!window_) return;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    // Without a pixel size, one point counts as one pixel.
    if (pw <= 0 || ph <= 0) pw = w, ph = h;
    SetWindowSize(w, h, pw, ph);
}

void SdlInput::Pump(InputSystem& input, const std::function<void(const SDL_Event&)>& other) {
    // The system's text input (and its input method) runs only while a text entry is open.
    if (input.TextEntry() != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (input.TextEntry()) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A handled event never reaches `other`; a quit request does, after Quit is called.
        if (Handle(e, input)) continue;
        if (e.type == SDL_QUIT) Application::Quit();
        if (other) other(e);
    }
}

bool SdlInput::OpenAccelerometer() {
    if (sensor_) return true;
    if (SDL_WasInit(SDL_INIT_SENSOR) == 0 && SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return false;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        SDL_Sensor* s = SDL_SensorOpen(i);
        // A sensor that fails to open is skipped, and the next accelerometer is tried.
        if (!s) continue;
        sensor_ = s;
        // Events carry the instance id, not the index i used to open the sensor.
        accelerometerId_ = SDL_SensorGetInstanceID(s);
        Log::Write("input: accelerometer opened");
        return true;
    }
    return false;
}

void SdlInput::CloseAccelerometer() {
    if (!sensor_) return;
    SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
    sensor_ = nullptr;
    // With -1, readings still queued from the closed sensor no longer match in Handle.
    accelerometerId_ = -1;
}

Vec2 SdlInput::MousePixels(int x, int y) const {
    // Pixel centres, so a click maps to the middle of the pixel it hit.
    float sx = static_cast<float>(pixelWidth_) / windowWidth_;
    float sy = static_cast<float>(pixelHeight_) / windowHeight_;
    // For a 1280 x 720 window of 2560 x 1440 pixels the scale is 2, so a click at (0, 0) becomes
    // (1, 1439) before the game's area is applied.
    return InGameArea({(x + 0.5f) * sx, pixelHeight_ - (y + 0.5f) * sy});
}

// No half pixel is added, since these positions are fractions and not pixel indices: at 1280 x 720
// pixels, (0.25, 0.25) gives (320, 540).
Vec2 SdlInput::TouchPixels(float x, float y) const {
    // Touch positions come normalised to the window, 0 to 1 from the top-left corner.
    return InGameArea({x * pixelWidth_, (1.0f - y) * pixelHeight_});
}

Vec2 SdlInput::InGameArea(Vec2 windowPixels) const {
    // Screen points count from the game's area, which bars may leave short of the window.
    const Engine* e = Engine::current();
    // Without a running engine the window's pixels are returned unchanged.
    return e ? e->screenArea().FromWindow(windowPixels) : windowPixels;
}

// The lowest number neither the mouse nor a touch holds. With the mouse on 0 and a touch on 1 it
// gives 2; once the mouse lets go, the next touch gets 0 while the other keeps 1.
int SdlInput::FreeFinger() const {
    for (int id = 0;; ++id) {
        bool used = (id == 0 && mouseDown_);
        for (const auto& [sdl, mine] : fingers_) used = used || mine == id;
        if (!used) return id;
    }
}

std::string SdlInput::KeyName(std::int32_t keycode) {
    switch (keycode) {
        case SDLK_SPACE: return "space";
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return "escape";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_RETURN: return "return";
        case SDLK_KP_ENTER: return "enter";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_TAB: return "tab";
        case SDLK_DELETE: return "delete";
        default: break;
    }
    if ((keycode >= 'a' && keycode <= 'z') || (keycode >= '0' && keycode <= '9'))
        return std::string(1, static_cast<char>(keycode));
    // Everything else by SDL's own name in lower case ("left shift", "f1").
    std::string name = SDL_GetKeyName(keycode);
    // The cast to unsigned char matters: tolower is undefined for negative values, which non-ASCII
    // bytes of a name can be.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

Vec3 SdlInput::AccelerationInG(const float data[3], Orientation o) {
    // The sensor reads the push that holds the device up; gravity is its opposite.
    Vec3 d{-data[0] / SDL_STANDARD_GRAVITY, -data[1] / SDL_STANDARD_GRAVITY, -data[2] / SDL_STANDARD_GRAVITY};
    // Turns device axes into screen axes. With the right side up the sensor reads about (9.81, 0,
    // 0), so d is (-1, 0, 0) and Landscape returns (0, -1, 0), straight down the screen.
    switch (o) {
        case Orientation::Landscape: return {-d.y, d.x, d.z};         // right side up
        case Orientation::LandscapeFlipped: return {d.y, -d.x, d.z};  // left side up
        case Orientation::PortraitFlipped: return {-d.x, -d.y, d.z};
        default: return d;
    }
}

// True also covers input that is deliberately dropped, which keeps it from reaching Pump's
// callback.
bool SdlInput::Handle(const SDL_Event& e, InputSystem& input) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as mouse events on a device; the finger events serve them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            // The mouse can only be finger 0. If a touch holds that number the click is ignored,
            // and mouseDown_ stays false so that the later release does not lift the touch's
            // finger.
            if (!mouseDown_ && FreeFinger() == 0) {
                mouseDown_ = true;
                input.FingerDown(0, MousePixels(e.button.x, e.button.y));
            }
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            if (mouseDown_) input.FingerMove(0, MousePixels(e.motion.x, e.motion.y));
            else input.PointerMove(MousePixels(e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            if (mouseDown_) {
                mouseDown_ = false;
                input.FingerUp(0);
            }
            return true;
        case SDL_MOUSEWHEEL: {
            float notches = e.wheel.preciseY;
            // A flipped wheel reports its values reversed; negating them restores the usual sign.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches != 0) input.Scroll(notches);
            return true;
        }
        case SDL_FINGERDOWN: {
            // The mouse, seen as a touch by some drivers, is already finger 0.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || fingers_.count(e.tfinger.fingerId)) return true;
            int id = FreeFinger();
            fingers_[e.tfinger.fingerId] = id;
            input.FingerDown(id, TouchPixels(e.tfinger.x, e.tfinger.y));
            return true;
        }
        case SDL_FINGERMOTION: {
            // A finger may be unknown here, for example after a focus loss cleared the map; its
            // motion is then dropped.
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it != fingers_.end()) input.FingerMove(it->second, TouchPixels(e.tfinger.x, e.tfinger.y));
            return true;
        }
        case SDL_FINGERUP: {
            auto it = fingers_.find(e.tfinger.fingerId);
            // Its release was already sent by ReleaseAll if the focus was lost meanwhile.
            if (it == fingers_.end()) return true;
            input.FingerUp(it->second);
            fingers_.erase(it);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return true;  // held keys are held, not pressed again
            std::string name = KeyName(e.key.keysym.sym);
            if (name.empty()) return true;
            if (e.type == SDL_KEYDOWN) input.KeyDown(name);
            else input.KeyUp(name);
            return true;
        }
        case SDL_TEXTINPUT:
            if (input.TextEntry()) input.TextTyped(e.text.text);
            return true;
        case SDL_SENSORUPDATE:
            // Readings of other sensors are left to the callback.
            if (e.sensor.which != accelerometerId_) return false;
            input.SetAcceleration(AccelerationInG(e.sensor.data, orientation_));
            return true;
        case SDL_DISPLAYEVENT:
            if (e.display.event != SDL_DISPLAYEVENT_ORIENTATION) return false;
            // A value outside the enum becomes Unknown, which AccelerationInG treats like
            // portrait.
            orientation_ = e.display.data1 >= 0 && e.display.data1 <= 4 ? static_cast<Orientation>(e.display.data1)
                                                                        : Orientation::Unknown;
            return true;
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus never reach us.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Both records are cleared along with the release; otherwise their numbers would
                // stay taken and mouse motion would go on dragging finger 0.
                input.ReleaseAll();
                mouseDown_ = false;
                fingers_.clear();
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ReadWindowSize();
            // Window events are passed on even when used here, so the callback still sees them.
            return false;
        default: return false;
    }
}

}  // namespace eng
