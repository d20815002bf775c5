// Where the game's read-only assets live, found from the running binary's place.
#pragma once

#include <string>

namespace eng {

// The asset folder of the binary at `executable`: "../share/tarnwhistle" beside its bin/
// folder when installed, else the build tree's "assets" beside it or one folder up (the
// tests and tools sit one level down); empty when none of them is a folder. Nothing is
// compiled in, so an installed tree can be moved whole.
std::string AssetRootFor(const std::string& executable);

// AssetRootFor the running binary (/proc/self/exe), found once.
const std::string& AssetRoot();

}  // namespace eng
