// SDL_OpenURL behind the engine's URL opener.
#include "engine/sdl/SdlUrlOpener.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace eng {

void SdlUrlOpener::OpenAddress(const std::string& address) {
    // Nothing to report to the caller; a failure only leaves a line for whoever debugs it.
    if (SDL_OpenURL(address.c_str()) != 0) Log::Warning(std::string("cannot open url: ") + SDL_GetError());
}

}  // namespace eng
