// The command line of the game binary: engine options plus any the game adds.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct LaunchOptions {
    bool headless = false;
    std::optional<unsigned> seed;
    std::optional<std::string> dataDir;
    std::optional<std::string> script;
    std::optional<long> frames;
    std::optional<std::string> language;
    std::optional<double> fixedDt;     // seconds per frame; headless default 1/60
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    bool help = false;
    bool version = false;
    // Options the game declared, by name without the dashes: flags hold "1".
    std::map<std::string, std::string> extra;

    // An option of the game's own: "autoplay" (a flag) or "levels" (takes a value).
    struct Extra {
        std::string name;
        bool takesValue = false;
        std::string help;
    };

    // Parses argv ("--name value" or "--name=value"); on a bad option returns nothing
    // with `error` set.
    static std::optional<LaunchOptions> Parse(int argc, char** argv, const std::vector<Extra>& extras,
                                              std::string& error);
    static std::string Usage(const std::vector<Extra>& extras);
    bool Has(const std::string& name) const { return extra.count(name) > 0; }
};

}  // namespace eng
