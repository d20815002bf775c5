// Command-line parsing with clear errors for unknown or malformed options.
#include "engine/automation/LaunchOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace eng {
namespace {

// Shortest frame time accepted: anything shorter rounds the clocks to a standstill and
// `seconds` or `wait-log` would never end.
constexpr double kMinFrameSeconds = 0.0001;
// Longest run `--frames` accepts; far beyond any session, and still exact in a double.
constexpr double kMaxFrames = 1e15;

// A finite number written whole, with nothing after it; "nan" and "inf" are refused.
bool ParseNumber(const std::string& s, double& out) {
    // Parsing stops at the first character that is not part of a number, so "12abc" leaves `end`
    // on 'a' and is refused. The empty check is needed because an empty string also leaves `end`
    // on a terminator. An overflow such as "1e999" comes back as infinity and fails the last test.
    // `out` is written even on failure, so callers use it only after true.
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && *end == 0 && std::isfinite(out);
}

// Accepts 64 to 16384 in plain digits. The end-pointer check refuses "1280px", and `out` is left
// alone on failure.
bool ParseDimension(std::string_view s, int& out) {
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc{} || r.ptr != s.data() + s.size() || v < 64 || v > 16384) return false;
    out = v;
    return true;
}

bool ParseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    std::string_view all(s);
    // Both halves go into locals first, so `w` and `h` change together or not at all. The split is
    // at the first 'x': "1280x720x2" leaves "720x2" for the height, which ParseDimension refuses.
    int a = 0, b = 0;
    if (!ParseDimension(all.substr(0, x), a) || !ParseDimension(all.substr(x + 1), b)) return false;
    w = a;
    h = b;
    return true;
}

}  // namespace

std::string LaunchOptions::Usage(const std::vector<Extra>& extras) {
    std::string u =
        "usage: tarnwhistle [options]\n"
        "  --headless            run without a window or sound card\n"
        "  --seed N              seed the shared random generator\n"
        "  --data-dir DIR        keep preferences and files in DIR\n"
        "  --script FILE         drive the game from an automation script\n"
        "  --frames N            quit after N frames\n"
        "  --language NAME       device language (English, Russian, Chinese, ...)\n"
        "  --fixed-dt S          seconds per frame (headless default 1/60)\n"
        "  --window WxH          window size (default 1280x720)\n"
        "  --fullscreen          fill the screen\n"
        "  --help                this text\n"
        "  --version             the game's version\n"
        "Every value may also follow its option after '=' (--window=1280x720).\n";
    // Pads each name so its help text lines up with the list above: "levels" with " VALUE" takes 6
    // + 6 = 12 characters and gets 8 spaces. The min keeps the unsigned subtraction from wrapping
    // on a long name.
    for (const auto& e : extras)
        u += "  --" + e.name + (e.takesValue ? " VALUE" : "") + std::string(20 - std::min<size_t>(20, e.name.size() + (e.takesValue ? 6 : 0)), ' ') + e.help + "\n";
    return u;
}

// Stops at the first bad option. --help and --version only set flags, so a bad option after them
// still fails the parse.
std::optional<LaunchOptions> LaunchOptions::Parse(int argc, char** argv, const std::vector<Extra>& extras,
                                                  std::string& error) {
    LaunchOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // "--name=value" is "--name value" written as one word.
        std::optional<std::string> attached;
        // Splits at the first '=', so a value may itself contain more of them. The value is copied
        // out before `arg` is cut down to the bare name.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            attached = arg.substr(eq + 1);
            arg.resize(eq);
        }
        // Hands out the attached value if there is one, else the next word, moving `i` on so that
        // the loop does not read that word as an option. The reset marks the attached value as
        // used, which the check at the end of the loop relies on.
        auto value = [&](std::string& out) {
            if (attached) {
                out = *attached;
                attached.reset();
                return true;
            }
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        double d = 0;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--seed") {
            if (!value(v)) return std::nullopt;
            // The range is checked before the cast, since converting a double that does not fit an
            // unsigned is undefined. Comparing with floor refuses fractions such as 1.5.
            if (!ParseNumber(v, d) || d < 0 || d > 4294967295.0 || d != std::floor(d)) {
                error = "bad seed: " + v;
                return std::nullopt;
            }
            o.seed = static_cast<unsigned>(d);
        } else if (arg == "--data-dir") {
            if (!value(v)) return std::nullopt;
            o.dataDir = v;
        } else if (arg == "--script") {
            if (!value(v)) return std::nullopt;
            o.script = v;
        } else if (arg == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, d) || d < 0 || d > kMaxFrames || d != std::floor(d)) {
                error = "bad frame count (want a whole number of frames): " + v;
                return std::nullopt;
            }
            o.frames = static_cast<long>(d);
        } else if (arg == "--language") {
            if (!value(v)) return std::nullopt;
            o.language = v;
        } else if (arg == "--fixed-dt") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, d) || d < kMinFrameSeconds || d > 1) {
                error = "bad frame time (want 0.0001 to 1 seconds): " + v;
                return std::nullopt;
            }
            o.fixedDt = d;
        } else if (arg == "--window") {
            if (!value(v)) return std::nullopt;
            // Writing straight into `o` is fine, because a refused size leaves both fields as they
            // were.
            if (!ParseSize(v, o.windowWidth, o.windowHeight)) {
                error = "bad window size (want WxH): " + v;
                return std::nullopt;
            }
        } else {
            // Reached only when no engine option matched, so an engine option wins over an extra
            // of the same name. Among extras with equal names the last declared one wins.
            const Extra* match = nullptr;
            for (const auto& e : extras)
                if (arg == "--" + e.name) match = &e;
            if (!match) {
                error = "unknown option: " + arg;
                return std::nullopt;
            }
            if (match->takesValue) {
                if (!value(v)) return std::nullopt;
                // Assignment means that a repeated option keeps its last value.
                o.extra[match->name] = v;
            } else {
                o.extra[match->name] = "1";
            }
        }
        // A value still attached here was never asked for, so the option is a flag: "--headless=1"
        // ends with "option --headless takes no value".
        if (attached) {
            error = "option " + arg + " takes no value";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace eng
