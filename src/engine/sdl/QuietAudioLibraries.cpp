// Quieting OpenAL Soft (its log level) and ALSA (its error handler, reached by dlopen, since
// OpenAL loads ALSA itself and we do not link it).
#include "engine/sdl/QuietAudioLibraries.h"

#include <dlfcn.h>

#include <cstdlib>

namespace eng {
namespace {

// ALSA's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAudioLibraries() {
    static bool done = false;
    if (done || std::getenv("ALSOFT_LOGLEVEL")) return;
    done = true;
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    // The same library OpenAL will load: a process holds one copy of a soname.
    if (void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        if (auto set = reinterpret_cast<SetAlsaErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
            set(IgnoreAlsaError);
    }
}

}  // namespace eng
