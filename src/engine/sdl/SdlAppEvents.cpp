// Maps SDL's background and foreground events to the engine's application pause.
#include "engine/sdl/SdlAppEvents.h"

#include <SDL.h>

#include "engine/core/Engine.h"

namespace eng {

// Each recognised event sets the engine's pause to a fixed value instead of toggling it, so a
// repeated event only asks for the same state again.
bool SdlAppEvents::Handle(const SDL_Event& e, Engine& engine) {
    switch (e.type) {
        case SDL_APP_WILLENTERBACKGROUND:
            engine.SetApplicationPaused(true);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            engine.SetApplicationPaused(false);
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                engine.SetApplicationPaused(true);
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                engine.SetApplicationPaused(false);
                return true;
            }
            // Other window events, such as a resize or a loss of focus, are reported as not
            // handled and leave the pause alone.
            return false;
        default:
            return false;
    }
}

}  // namespace eng
