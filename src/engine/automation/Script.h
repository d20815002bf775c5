// A parsed automation script: one command a line, `#` starts a comment.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

struct ScriptCommand {
    int line = 0;          // 1-based line in the script file
    std::string verb;      // "frames", "tap", "wait-log", ...
    std::vector<std::string> args;
    std::string text;      // the line as written, for messages
};

class Script {
public:
    // Parses a whole script; on a bad line returns nothing and sets `error` to a message
    // naming the line.
    static std::optional<Script> Parse(const std::string& source, std::string& error);
    const std::vector<ScriptCommand>& commands() const { return commands_; }

private:
    std::vector<ScriptCommand> commands_;
};

}  // namespace eng
