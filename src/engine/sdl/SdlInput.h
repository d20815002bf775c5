// The SDL input back end: turns SDL events (left mouse button as finger 0, touch fingers,
// keys, the accelerometer) into InputSystem events. Pump drains SDL's queue once per
// frame, before the engine frame; Handle translates one event.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Math.h"

union SDL_Event;
struct SDL_Window;

namespace eng {

class InputSystem;

class SdlInput {
public:
    // How the screen is turned against the device's natural (portrait) position; the
    // values are SDL's display orientations.
    enum class Orientation { Unknown = 0, Landscape = 1, LandscapeFlipped = 2, Portrait = 3, PortraitFlipped = 4 };

    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // The window's size in SDL's event units (points) and its drawable size in pixels;
    // mouse points are scaled to pixels and flipped to a bottom-left origin.
    void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // Takes both sizes from the window now and whenever it is resized.
    void AttachWindow(SDL_Window* window);
    void SetOrientation(Orientation o) { orientation_ = o; }

    // Opens the device's accelerometer (Android); false on a desktop without one, which
    // leaves the arrow keys and WASD to tilt.
    bool OpenAccelerometer();
    void CloseAccelerometer();
    // The SDL instance id whose sensor readings count as the accelerometer.
    void SetAccelerometerId(std::int32_t id) { accelerometerId_ = id; }

    // Turns one event into input; true when it was an input event.
    bool Handle(const SDL_Event& event, InputSystem& input);
    // Drains SDL's event queue: input goes to `input`; a quit request (window closed)
    // asks the application to quit; every other event goes to `other`, if given (app
    // background and foreground events, for the app back end).
    void Pump(InputSystem& input, const std::function<void(const SDL_Event&)>& other = {});

    // Engine key name for an SDL key code ("space", "escape", "left", "a"); Android's
    // back button reads "escape". Empty for keys without a name.
    static std::string KeyName(std::int32_t keycode);
    // A sensor reading (m/s^2, device axes, pointing away from the earth at rest) as the
    // pull of gravity in g along the screen's axes: flat on a table reads (0, 0, -1).
    static Vec3 AccelerationInG(const float data[3], Orientation o);

private:
    Vec2 MousePixels(int x, int y) const;
    Vec2 InGameArea(Vec2 windowPixels) const;
    Vec2 TouchPixels(float x, float y) const;
    int FreeFinger() const;
    void ReadWindowSize();

    int windowWidth_ = 1280, windowHeight_ = 720;
    int pixelWidth_ = 1280, pixelHeight_ = 720;
    Orientation orientation_ = Orientation::Unknown;
    bool mouseDown_ = false;                   // the left button holds finger 0
    std::map<std::int64_t, int> fingers_;      // SDL finger id -> engine finger id
    SDL_Window* window_ = nullptr;
    void* sensor_ = nullptr;                   // SDL_Sensor*
    std::int32_t accelerometerId_ = -1;
};

}  // namespace eng
