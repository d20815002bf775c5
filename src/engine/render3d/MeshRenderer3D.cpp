// The registry of 3D mesh renderers and their dump.
#include "engine/render3d/MeshRenderer3D.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace eng {
namespace {
// Attached renderers are kept in one shared list that the 3D pass walks each frame; the sequence
// number given on attaching later settles ties in its sort.
std::vector<MeshRenderer3D*>& Registry() {
    static std::vector<MeshRenderer3D*> all;
    return all;
}
std::uint64_t g_nextSequence = 1;
}  // namespace

const std::vector<MeshRenderer3D*>& MeshRenderer3D::All() { return Registry(); }

void MeshRenderer3D::OnAttached() {
    // Attaching again takes a fresh number and the last place, so the list stays in rising
    // sequence.
    sequence_ = g_nextSequence++;
    Registry().push_back(this);
}

void MeshRenderer3D::OnDetached() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void MeshRenderer3D::Dump(nlohmann::json& out) const {
    out["visible"] = isVisible();
    out["color"] = {color.r, color.g, color.b, color.a};
    out["triangles"] = mesh ? mesh->triangleCount() : 0;
}

}  // namespace eng
