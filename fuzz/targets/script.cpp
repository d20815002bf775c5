// Fuzz target: automation scripts; every number a parsed script hands on must be usable.
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/automation/Script.h"

namespace {

// Parses the input as an automation script and checks the numeric arguments of each accepted
// command. A table maps a verb to the positions of its numbers and their kind, which picks the
// conversion and the range to check. Verbs outside the table are passed over, and a refused script
// must only give a reason.
enum Kind { kNumber, kCount };

// The documented arguments that are numbers: the driver turns them into floats (positions,
// seconds, tilt) or into finger ids and frame counts.
const std::map<std::string, std::map<std::size_t, Kind>>& NumberArguments() {
    // Positions count from 0 after the verb; "hold" and "wait-log" list only position 1, so their
    // first argument is not checked as a number.
    static const std::map<std::string, std::map<std::size_t, Kind>> table = {
        {"frames", {{0, kCount}}},
        {"seconds", {{0, kNumber}}},
        {"tap-at", {{0, kNumber}, {1, kNumber}}},
        {"touch-down", {{0, kCount}, {1, kNumber}, {2, kNumber}}},
        {"touch-move", {{0, kCount}, {1, kNumber}, {2, kNumber}}},
        {"touch-up", {{0, kCount}}},
        {"hold", {{1, kNumber}}},
        {"tilt", {{0, kNumber}, {1, kNumber}, {2, kNumber}}},
        {"wait-log", {{1, kNumber}}},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    std::string error;
    auto script = eng::Script::Parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!script) {
        fuzz::Check(!error.empty(), "a script refused without a reason");
        return 0;
    }
    for (const auto& cmd : script->commands()) {
        auto it = NumberArguments().find(cmd.verb);
        if (it == NumberArguments().end()) continue;
        for (const auto& [index, kind] : it->second) {
            // A command may come with fewer arguments than the table lists; only those present are
            // checked.
            if (index >= cmd.args.size()) continue;
            const std::string& arg = cmd.args[index];
            char* end = nullptr;
            // strtol sets errno on overflow but does not reset it on success, so an old value
            // would fail a good count.
            errno = 0;
            if (kind == kCount) {
                long v = std::strtol(arg.c_str(), &end, 10);
                fuzz::Check(*end == 0 && errno == 0 && v >= 0 && v <= INT_MAX, "a count out of range accepted");
            } else {
                double v = std::strtod(arg.c_str(), &end);
                // 1e39 is a finite double but exceeds FLT_MAX, about 3.4e38, so it fails here;
                // 1e999 already converts to infinity.
                fuzz::Check(*end == 0 && std::isfinite(v) && std::fabs(v) <= FLT_MAX,
                            "a number that is not a finite float accepted");
            }
        }
    }
    return 0;
}
