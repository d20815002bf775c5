// The registry of 3D mesh renderers and their dump.
#include "engine/render3d/MeshRenderer3D.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace eng {
namespace {
// A renderer that leaves empties its place; the holes are swept out before the list is
// next read, so a cube of thousands of pieces leaves in one pass instead of one search
// of the whole list per piece.
struct RendererList {
    std::vector<MeshRenderer3D*> all;
    size_t holes = 0;
};
RendererList& Registry() {
    static RendererList list;
    return list;
}
std::uint64_t g_nextSequence = 1;
}  // namespace

const std::vector<MeshRenderer3D*>& MeshRenderer3D::All() {
    RendererList& list = Registry();
    if (list.holes > 0) {
        std::erase(list.all, nullptr);
        for (size_t i = 0; i < list.all.size(); ++i) list.all[i]->slot_ = i;
        list.holes = 0;
    }
    return list.all;
}

void MeshRenderer3D::OnAttached() {
    sequence_ = g_nextSequence++;
    RendererList& list = Registry();
    slot_ = list.all.size();
    list.all.push_back(this);
}

void MeshRenderer3D::OnDetached() {
    RendererList& list = Registry();
    if (slot_ < list.all.size() && list.all[slot_] == this) {
        list.all[slot_] = nullptr;
        ++list.holes;
    }
}

void MeshRenderer3D::Dump(nlohmann::json& out) const {
    out["visible"] = isVisible();
    out["color"] = {color.r, color.g, color.b, color.a};
    out["triangles"] = mesh ? mesh->triangleCount() : 0;
}

}  // namespace eng
