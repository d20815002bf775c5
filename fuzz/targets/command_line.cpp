// Fuzz target: the game's command line, as arguments split at zero bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/automation/LaunchOptions.h"

namespace {

// The options the game adds to the engine's.
const std::vector<eng::LaunchOptions::Extra> kGameOptions = {
    {"autoplay", false, "the game plays itself"},
    {"levels", true, "levels to play"},
    {"level-step", true, "levels per exit"},
    {"bench", false, "measure"},
    {"render", false, "draw while measuring"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    std::vector<std::string> args = {"tarnwhistle"};
    std::string current;
    for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            args.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (!current.empty()) args.push_back(std::move(current));
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::string error;
    auto o = eng::LaunchOptions::Parse(static_cast<int>(args.size()), argv.data(), kGameOptions, error);
    if (!o) {
        fuzz::Check(!error.empty(), "a command line refused without a reason");
        return 0;
    }
    // What a run needs of accepted values: the clocks advance and the frame budget ends.
    if (o->fixedDt)
        fuzz::Check(std::isfinite(*o->fixedDt) && *o->fixedDt >= 0.0001 && *o->fixedDt <= 1, "a frame time that stalls the clocks accepted");
    if (o->frames) fuzz::Check(*o->frames >= 0, "a negative frame count accepted");
    fuzz::Check(o->windowWidth >= 64 && o->windowHeight >= 64 && o->windowWidth <= 16384 && o->windowHeight <= 16384,
                "a window size out of range accepted");
    (void)eng::LaunchOptions::Usage(kGameOptions);
    return 0;
}
