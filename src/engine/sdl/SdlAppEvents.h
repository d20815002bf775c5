// Application events from SDL that are not input: going to the background and back.
#pragma once

union SDL_Event;

namespace eng {

class Engine;

class SdlAppEvents {
public:
    // Sends the application to the background (true) or back (false) on the engine when
    // the event says so: Android's background events, or a desktop window minimised and
    // restored. Returns true when the event was one of these.
    static bool Handle(const SDL_Event& event, Engine& engine);
};

}  // namespace eng
