// Runs script commands through the same input path a finger takes.
#include "engine/automation/ScriptDriver.h"

#include <cmath>
#include <cstdlib>

#include "engine/automation/SceneDump.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/automation/ScreenLocator.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"

namespace eng {
namespace {

// Goes through strtod, so text that does not begin with a number gives 0 and trailing characters
// are ignored; Matches needs stricter parsing and does its own.
double Num(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// The dump field named by `field`: "active", "tag", "name", "layer", or "Type.field".
const nlohmann::json* Field(const nlohmann::json& obj, const std::string& field) {
    // The whole name is tried first, so a top-level key wins over a component field. The result
    // points into `obj`, which must outlive it.
    if (obj.contains(field)) return &obj[field];
    auto dot = field.find('.');
    if (dot == std::string::npos) return nullptr;
    // Splits at the first dot only: "A.b.c" looks for field "b.c" in components of type "A". With
    // several components of one type, the first that has the field answers.
    std::string type = field.substr(0, dot), name = field.substr(dot + 1);
    for (const auto& c : obj["components"])
        if (c["type"] == type && c.contains(name)) return &c[name];
    return nullptr;
}

// Compares by the JSON type of the dumped value, since the script's side is always text. Arrays
// and objects must be written as compact JSON, such as [1,2].
bool Matches(const nlohmann::json& v, const std::string& want) {
    if (v.is_boolean()) return (v.get<bool>() ? "true" : "false") == want;
    if (v.is_number()) {
        char* end = nullptr;
        double w = std::strtod(want.c_str(), &end);
        // The whole text must parse, so "12px" never equals a number. The tolerance grows with the
        // expected value but not below 1e-4: for 250 it is 0.025, so 249.98 passes, while for 0.5
        // it stays 0.0001.
        return *end == 0 && std::fabs(v.get<double>() - w) <= 1e-4 * std::max(1.0, std::fabs(w));
    }
    if (v.is_string()) return v.get<std::string>() == want;
    if (v.is_null()) return want == "null";
    return v.dump() == want;
}

}  // namespace

// Keeps references, so the engine and input must outlive the driver. `hooks.frame` is called
// unchecked and must be set; `hooks.screenshot` may be empty.
ScriptDriver::ScriptDriver(Engine& engine, InputSystem& input, Hooks hooks)
    : engine_(engine), input_(input), hooks_(std::move(hooks)) {}

ScriptDriver::Result ScriptDriver::Run(const Script& script) {
    Result r;
    for (const auto& cmd : script.commands()) {
        std::string error;
        bool quit = false;
        // Failure is tested before quitting: a `wait-log` cut short by a quit request counts as
        // failed, while `frames` or `seconds` cut short ends the run as ok with `quit` set.
        if (!Execute(cmd, error, quit)) {
            r.ok = false;
            r.message = "script line " + std::to_string(cmd.line) + " failed: " + cmd.text + ": " + error;
            return r;
        }
        if (quit || Application::quitRequested()) {
            r.quit = true;
            return r;
        }
    }
    return r;
}

void ScriptDriver::RunSeconds(double seconds) {
    // Game time normally; while the game clock is stopped, real frame time counts, so a
    // paused game cannot hang a script.
    double passed = 0;
    // The small margin absorbs rounding in the summed deltas, which could otherwise cost an extra
    // frame: 0.1 s at 0.02 s a frame takes five. The frame runs first because it sets the delta
    // read after it.
    while (passed + 1e-7 < seconds && !Application::quitRequested()) {
        hooks_.frame();
        double dt = Time::deltaTime();
        passed += dt > 0 ? dt : Time::unscaledDeltaTime();
    }
}

std::optional<Vec2> ScriptDriver::PointOf(const std::string& name, std::string& error) {
    // Checked separately so that the message tells a missing object from one that exists but has
    // no screen position.
    if (engine_.scene().FindAll(name).empty()) {
        error = "no active object named " + name;
        return std::nullopt;
    }
    auto p = ScreenLocator::LocateNamed(engine_.scene(), name, engine_.screenWidth(), engine_.screenHeight());
    if (!p) error = "cannot tell where " + name + " is on the screen";
    return p;
}

// Lowest id neither touching nor held by `touch-down`. An ended touch still in the list does not
// block its id.
int ScriptDriver::FreeFinger() const {
    for (int id = 0; id < 10; ++id) {
        bool used = false;
        for (const auto& t : input_.touches())
            if (t.fingerId == id && t.phase != TouchPhase::Ended) used = true;
        if (!used && !(heldMask_ & (1 << id))) return id;
    }
    return 9;
}

// Arguments are indexed without checking their count, so each command must arrive with all that
// its verb needs. A branch that returns false sets `error` first, directly or through its helper.
bool ScriptDriver::Execute(const ScriptCommand& c, std::string& error, bool& quit) {
    const auto& a = c.args;
    const std::string& v = c.verb;
    if (v == "frames") {
        long n = std::strtol(a[0].c_str(), nullptr, 10);
        for (long i = 0; i < n && !Application::quitRequested(); ++i) hooks_.frame();
    } else if (v == "seconds") {
        RunSeconds(Num(a[0]));
    } else if (v == "tap" || v == "tap-at") {
        std::optional<Vec2> p;
        if (v == "tap") p = PointOf(a[0], error);
        else p = Vec2{static_cast<float>(Num(a[0])), static_cast<float>(Num(a[1]))};
        if (!p) return false;
        // Press and release get a frame each, so the game sees the finger down before it goes up.
        input_.FingerDown(0, *p);
        hooks_.frame();
        input_.FingerUp(0);
        hooks_.frame();
    } else if (v == "touch-down") {
        int id = std::atoi(a[0].c_str());
        input_.FingerDown(id, {static_cast<float>(Num(a[1])), static_cast<float>(Num(a[2]))});
        // Runs no frame, so several touches can be set up for the same one. The bit keeps `hold`
        // off this finger until `touch-up`: with finger 0 down, `hold` takes 1.
        heldMask_ |= 1 << (id & 31);
    } else if (v == "touch-move") {
        input_.FingerMove(std::atoi(a[0].c_str()), {static_cast<float>(Num(a[1])), static_cast<float>(Num(a[2]))});
    } else if (v == "touch-up") {
        int id = std::atoi(a[0].c_str());
        input_.FingerUp(id);
        heldMask_ &= ~(1 << (id & 31));
    } else if (v == "hold") {
        // The point is found once, before the press; the finger stays there even if the object
        // moves.
        auto p = PointOf(a[0], error);
        if (!p) return false;
        int id = FreeFinger();
        input_.FingerDown(id, *p);
        RunSeconds(Num(a[1]));
        input_.FingerUp(id);
        hooks_.frame();
    } else if (v == "tilt") {
        input_.SetAcceleration(Vec3{static_cast<float>(Num(a[0])), static_cast<float>(Num(a[1])),
                                    static_cast<float>(Num(a[2]))});
    } else if (v == "key") {
        input_.KeyDown(a[0]);
        // As a real keyboard does, a printable key also types while a text entry is open.
        if (input_.TextEntry() && (a[0] == "space" || (a[0].size() == 1 && a[0][0] > ' ' && a[0][0] < 0x7f)))
            input_.TextTyped(a[0] == "space" ? " " : a[0]);
        hooks_.frame();
        input_.KeyUp(a[0]);
        hooks_.frame();
    } else if (v == "wait-log") {
        double limit = a.size() > 1 ? Num(a[1]) : kDefaultWaitSeconds;
        double passed = 0;
        // Each wait looks at lines after the one the previous wait matched, so a script
        // can wait for the same line twice (two levels in a row).
        while (true) {
            // The log is searched before the time check, so a line already written matches without
            // running a frame, even with a limit of 0.
            long at = Log::Find(a[0], logCursor_);
            if (at >= 0) {
                logCursor_ = static_cast<size_t>(at) + 1;
                break;
            }
            if (passed >= limit || Application::quitRequested()) {
                error = "no log line containing \"" + a[0] + "\" within " + a.back() + " s";
                // With one argument `a.back()` is the searched text, not a limit, so the message
                // is replaced. Its 120 repeats kDefaultWaitSeconds and must change with it.
                if (a.size() < 2) error = "no log line containing \"" + a[0] + "\" within 120 s";
                return false;
            }
            hooks_.frame();
            double dt = Time::deltaTime();
            passed += dt > 0 ? dt : Time::unscaledDeltaTime();
        }
    } else if (v == "expect-log") {
        // Neither uses nor moves the `wait-log` cursor.
        if (!Log::Contains(a[0])) {
            error = "no log line contains \"" + a[0] + "\"";
            return false;
        }
    } else if (v == "expect") {
        auto objects = engine_.scene().FindAll(a[0], true);
        if (objects.empty()) {
            error = "no object named " + a[0];
            return false;
        }
        // Checks the first object found, through the same fields a scene dump shows. The dump
        // stays in a local because `f` points into it.
        auto dump = SceneDump::Object(*objects.front());
        const nlohmann::json* f = Field(dump, a[1]);
        if (!f) {
            error = a[0] + " has no field " + a[1];
            return false;
        }
        if (!Matches(*f, a[2])) {
            error = a[0] + " " + a[1] + " is " + f->dump() + ", expected " + a[2];
            return false;
        }
    } else if (v == "dump") {
        if (!SceneDump::Write(engine_, a[0])) {
            error = "cannot write " + a[0];
            return false;
        }
    } else if (v == "screenshot") {
        if (!hooks_.screenshot) {
            error = "this run has no renderer for screenshots";
            return false;
        }
        if (!hooks_.screenshot(a[0], error)) return false;
    } else if (v == "quit") {
        // Only raises the flag; Run stops after this command and leaves the rest of the script
        // unplayed.
        quit = true;
    }
    return true;
}

}  // namespace eng
