// Names of the 32 object layers and the masks built from them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;

    // -1 for a name no layer bears.
    static int NameToLayer(std::string_view name);
    // The empty text for an unnamed layer.
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static void ResetNames();
};

}  // namespace eng
