// Plays a script as a player would: runs frames, taps, holds, tilts, checks and dumps.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/automation/Script.h"
#include "engine/core/Math.h"

namespace eng {

class Engine;
class InputSystem;

class ScriptDriver {
public:
    struct Hooks {
        // Runs one whole frame (events, engine frame, presentation).
        std::function<void()> frame;
        // Writes the current frame as PNG; false with `error` set when it cannot.
        std::function<bool(const std::string& path, std::string& error)> screenshot;
    };
    struct Result {
        bool ok = true;
        bool quit = false;   // the script ended with `quit`
        std::string message;
    };

    ScriptDriver(Engine& engine, InputSystem& input, Hooks hooks);
    Result Run(const Script& script);

    // Game time a `wait-log` waits by default.
    static constexpr double kDefaultWaitSeconds = 120.0;

private:
    bool Execute(const ScriptCommand& cmd, std::string& error, bool& quit);
    void RunSeconds(double seconds);
    std::optional<Vec2> PointOf(const std::string& name, std::string& error);
    int FreeFinger() const;

    Engine& engine_;
    InputSystem& input_;
    Hooks hooks_;
    size_t logCursor_ = 0;
    int heldMask_ = 0;
};

}  // namespace eng
