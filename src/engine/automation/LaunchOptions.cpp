// Command-line parsing with clear errors for unknown or malformed options.
#include "engine/automation/LaunchOptions.h"

#include <cstdlib>

namespace eng {
namespace {

bool ParseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && *end == 0;
}

bool ParseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    char* e1 = nullptr;
    char* e2 = nullptr;
    long a = std::strtol(s.substr(0, x).c_str(), &e1, 10);
    long b = std::strtol(s.substr(x + 1).c_str(), &e2, 10);
    if (*e1 || *e2 || a < 64 || b < 64 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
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
        "  --help                this text\n";
    for (const auto& e : extras)
        u += "  --" + e.name + (e.takesValue ? " VALUE" : "") + std::string(20 - std::min<size_t>(20, e.name.size() + (e.takesValue ? 6 : 0)), ' ') + e.help + "\n";
    return u;
}

std::optional<LaunchOptions> LaunchOptions::Parse(int argc, char** argv, const std::vector<Extra>& extras,
                                                  std::string& error) {
    LaunchOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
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
        } else if (arg == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, d) || d < 0 || d > 4294967295.0 || d != static_cast<double>(static_cast<long long>(d))) {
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
            if (!ParseNumber(v, d) || d < 0) {
                error = "bad frame count: " + v;
                return std::nullopt;
            }
            o.frames = static_cast<long>(d);
        } else if (arg == "--language") {
            if (!value(v)) return std::nullopt;
            o.language = v;
        } else if (arg == "--fixed-dt") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, d) || d <= 0 || d > 1) {
                error = "bad frame time: " + v;
                return std::nullopt;
            }
            o.fixedDt = d;
        } else if (arg == "--window") {
            if (!value(v)) return std::nullopt;
            if (!ParseSize(v, o.windowWidth, o.windowHeight)) {
                error = "bad window size (want WxH): " + v;
                return std::nullopt;
            }
        } else {
            const Extra* match = nullptr;
            for (const auto& e : extras)
                if (arg == "--" + e.name) match = &e;
            if (!match) {
                error = "unknown option: " + arg;
                return std::nullopt;
            }
            if (match->takesValue) {
                if (!value(v)) return std::nullopt;
                o.extra[match->name] = v;
            } else {
                o.extra[match->name] = "1";
            }
        }
    }
    return o;
}

}  // namespace eng
