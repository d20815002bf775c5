// Reads every #include of a source tree and reports the ones that point the wrong way.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace layering {

// One #include line of a file, with the file's path relative to the tree's root.
struct Include {
    std::string from;     // "src/game/MainControl.cpp"
    std::string target;   // "engine/core/Engine.h" or "SDL.h"
    bool angled = false;  // <...> rather than "..."
    int line = 0;
};

// Every #include below root/src and root/server.
std::vector<Include> ReadIncludes(const std::filesystem::path& root);

// The arrows allowed: main -> scene -> game subsystems -> engine. The engine never
// includes game code, its core includes no other engine area, and no engine area includes
// a back end; SDL, OpenAL, curl and fontconfig headers only in src/engine/sdl, in the curl
// files of src/engine/net and in main; Box2D, and the files of src/engine/physics/internal,
// only in src/engine/physics; the server only
// src/util headers that are plain code; the few plain files (the maze's carving grid)
// only the standard library, one another and plain util code. The game subsystems include one another without
// circles. Of the three behaviours on the main camera (the flow, the maze generator, the
// player controller) only the flow reaches the others, by include or by finding them, as
// the hand-over table in the source allows. One line per arrow that breaks these, naming
// the file, the line and the rule.
std::vector<std::string> Violations(const std::filesystem::path& root);

}  // namespace layering
