// paint_icon: paints the game's icon into a PNG file, for the desktop's icon theme and Android's launchers.
#include <charconv>
#include <cstdio>
#include <string>

#include "engine/sdl/SdlPngFile.h"
#include "scene/IconArt.h"

namespace {

const char* kUsage =
    "usage: paint_icon --size N --layer full|foreground|background --out FILE.png\n"
    "  --size N     pixels a side, 8 to 2048\n"
    "  --layer L    the whole icon, or one layer of an adaptive icon\n"
    "  --out FILE   the PNG file to write\n";

// Reports a bad command line with the usage text; main returns its 2 as the exit status, distinct
// from the 1 of a failed write.
int Fail(const std::string& why) {
    std::fprintf(stderr, "paint_icon: %s\n%s", why.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int size = 0;
    std::string layerName, out;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg != "--size" && arg != "--layer" && arg != "--out") return Fail("unknown argument " + arg);
        if (i + 1 >= argc) return Fail(arg + " needs a value");
        // Takes the next argument whatever it looks like, so "--out --size" names a file "--size".
        // A repeated option keeps its last value.
        std::string value = argv[++i];
        if (arg == "--size") {
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
            // Both tests are needed: "64px" parses as 64 and stops at the p, so only the end test
            // refuses it, while an empty or overflowing value sets ec.
            if (ec != std::errc() || end != value.data() + value.size()) return Fail("--size is not a number: " + value);
        } else if (arg == "--layer") {
            layerName = value;
        } else {
            out = value;
        }
    }
    // A missing --size is caught here too, since size is then still 0.
    if (size < scene::IconArt::kMinSize || size > scene::IconArt::kMaxSize)
        return Fail("--size must be from 8 to 2048");
    // An omitted or empty --layer means the full icon.
    auto layer = scene::IconArt::LayerNamed(layerName.empty() ? "full" : layerName);
    if (!layer) return Fail("no layer named " + layerName);
    if (out.empty()) return Fail("--out is missing");
    std::string error;
    if (!eng::SdlPngFile::Write(scene::IconArt::Paint(size, *layer), out, error)) {
        std::fprintf(stderr, "paint_icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
