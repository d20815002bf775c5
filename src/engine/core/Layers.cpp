// The layer name table, with the engine's built-in layers.
#include "engine/core/Layers.h"

#include <array>

namespace eng {
namespace {
// Holds one process-wide table of 32 layer names, filled with the built-in ones on first use. Name
// lookups, renames and masks all go through it, so a rename affects later lookups and masks but
// not masks already built.
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names;
    static bool init = [] {
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
        return true;
    }();
    (void)init;
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    auto& names = Names();
    // When two layers bear the same name, the lower number wins.
    for (int i = 0; i < kCount; ++i)
        if (!names[i].empty() && names[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    if (layer < 0 || layer >= kCount) return empty;
    return Names()[layer];
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) Names()[layer] = std::move(name);
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit. "Default" and "UI" under their built-in numbers 0 and 5 give 1
        // | 32 = 33.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

void Layers::ResetNames() {
    auto& names = Names();
    names.fill("");
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
}

}  // namespace eng
