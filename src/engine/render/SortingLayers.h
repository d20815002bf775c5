// The sorting layers renderers are drawn in, back to front.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// "Default" (0), "Back" (1), "Middle" (2), "Foreground" (3): a lower index draws first,
// so behind. Inside a layer, a lower sorting order draws first.
class SortingLayers {
public:
    static constexpr int kCount = 4;
    // -1 for a name that is not a layer.
    static int IndexOf(std::string_view name);
    // The empty text for an index out of range.
    static const std::string& NameOf(int index);
};

}  // namespace eng
