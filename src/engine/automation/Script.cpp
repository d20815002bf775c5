// Script parsing: words, double-quoted texts, and the argument rules of each command.
#include "engine/automation/Script.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace eng {
namespace {

// Turns script text into commands whose argument counts and formats are already checked, so the
// code that runs them can convert arguments without testing them again. Parse reads the source
// line by line, has Tokenize split each into words, looks the first word up in the table from
// Specs and passes every argument through Valid. Arguments stay strings; an ArgType only selects
// the check. The first bad line ends the parse, and no partial script is returned.
enum ArgType { kNum, kInt, kText };
struct Spec {
    std::vector<ArgType> required;
    std::vector<ArgType> optional;
};

const std::map<std::string, Spec>& Specs() {
    // A verb added here also needs a branch in ScriptDriver::Execute, which returns true for a
    // verb it does not match.
    static const std::map<std::string, Spec> specs = {
        {"frames", {{kInt}, {}}},
        {"seconds", {{kNum}, {}}},
        {"tap", {{kText}, {}}},
        {"tap-at", {{kNum, kNum}, {}}},
        {"touch-down", {{kInt, kNum, kNum}, {}}},
        {"touch-move", {{kInt, kNum, kNum}, {}}},
        {"touch-up", {{kInt}, {}}},
        {"hold", {{kText, kNum}, {}}},
        {"tilt", {{kNum, kNum, kNum}, {}}},
        {"key", {{kText}, {}}},
        {"wait-log", {{kText}, {kNum}}},
        {"expect-log", {{kText}, {}}},
        {"expect", {{kText, kText, kText}, {}}},
        {"dump", {{kText}, {}}},
        {"screenshot", {{kText}, {}}},
        {"quit", {{}, {}}},
    };
    return specs;
}

bool Tokenize(const std::string& line, std::vector<std::string>& out, std::string& why) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
        // A `#` opens a comment only where a word would begin: `tap a#b` keeps the argument a#b,
        // `tap a #b` has just a.
        if (c == '#') break;
        std::string tok;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    tok.push_back(line[i + 1]);
                    i += 2;
                    continue;
                }
                if (line[i] == '"') { closed = true; ++i; break; }
                tok.push_back(line[i++]);
            }
            if (!closed) { why = "unclosed quote"; return false; }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') tok.push_back(line[i++]);
        }
        // Quoted text is pushed even when empty, so "" counts as an argument.
        out.push_back(std::move(tok));
    }
    return true;
}

bool Valid(const std::string& s, ArgType t) {
    if (t == kText) return true;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a stale value would
    // reject a good number.
    errno = 0;
    if (t == kInt) {
        long v = std::strtol(s.c_str(), &end, 10);
        return !s.empty() && *end == 0 && errno == 0 && v >= 0 && v <= INT_MAX;
    }
    // Numbers end up as floats (positions, seconds, tilt): nan, inf and anything a float
    // cannot hold would hang a wait or poison the physics.
    double v = std::strtod(s.c_str(), &end);
    // 1e999 becomes infinity and fails isfinite; 1e39 is a finite double but exceeds FLT_MAX.
    return !s.empty() && *end == 0 && std::isfinite(v) && std::fabs(v) <= FLT_MAX;
}

}  // namespace

std::optional<Script> Script::Parse(const std::string& source, std::string& error) {
    Script script;
    std::istringstream in(source);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::vector<std::string> toks;
        std::string why;
        auto fail = [&](const std::string& msg) {
            error = "script line " + std::to_string(n) + ": " + msg + ": " + line;
            return std::nullopt;
        };
        if (!Tokenize(line, toks, why)) return fail(why);
        if (toks.empty()) continue;
        auto it = Specs().find(toks[0]);
        if (it == Specs().end()) return fail("unknown command '" + toks[0] + "'");
        const Spec& spec = it->second;
        size_t argc = toks.size() - 1;
        if (argc < spec.required.size() || argc > spec.required.size() + spec.optional.size())
            return fail("wrong number of arguments");
        for (size_t a = 0; a < argc; ++a) {
            // For `wait-log`, argument 0 takes required[0] (text) and argument 1 takes optional[1
            // - 1] (a number).
            ArgType t = a < spec.required.size() ? spec.required[a] : spec.optional[a - spec.required.size()];
            if (!Valid(toks[a + 1], t)) return fail("bad argument '" + toks[a + 1] + "'");
        }
        ScriptCommand cmd;
        cmd.line = n;
        cmd.verb = toks[0];
        cmd.args.assign(toks.begin() + 1, toks.end());
        cmd.text = line;
        script.commands_.push_back(std::move(cmd));
    }
    return script;
}

}  // namespace eng
