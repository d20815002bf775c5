// The table of sorting layer names.
#include "engine/render/SortingLayers.h"

#include <array>

namespace eng {
namespace {
// Translates between sorting layer names and their draw indices; a name's position in this table
// is its index, so reordering entries changes what draws behind what.
const std::array<std::string, SortingLayers::kCount> kNames = {"Default", "Back", "Middle", "Foreground"};
}

int SortingLayers::IndexOf(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (kNames[i] == name) return i;
    return -1;
}

const std::string& SortingLayers::NameOf(int index) {
    static const std::string empty;
    return index >= 0 && index < kCount ? kNames[index] : empty;
}

}  // namespace eng
