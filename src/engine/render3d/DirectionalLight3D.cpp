// The directional light's direction, face shading and registry.
#include "engine/render3d/DirectionalLight3D.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"

namespace eng {
namespace {
// Attached lights sit in one shared list, in attach order, and Current searches it afresh on each
// call, so disabling the first light hands over to the next enabled one.
std::vector<DirectionalLight3D*>& Registry() {
    static std::vector<DirectionalLight3D*> all;
    return all;
}
}  // namespace

Vec3 DirectionalLight3D::direction() const { return transform().forward().Normalized(); }

float DirectionalLight3D::Shade(Vec3 normal) const {
    // The minus turns the travel direction towards the light. With the defaults, a face squarely
    // lit gets 0.3 + 0.75 = 1.05, an edge-on one 0.3.
    return ambient + intensity * std::max(0.0f, -Vec3::Dot(normal, direction()));
}

const DirectionalLight3D* DirectionalLight3D::Current() {
    for (const DirectionalLight3D* l : Registry())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

void DirectionalLight3D::OnAttached() { Registry().push_back(this); }

void DirectionalLight3D::OnDetached() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void DirectionalLight3D::Dump(nlohmann::json& out) const {
    Vec3 d = direction();
    out["direction"] = {d.x, d.y, d.z};
    out["intensity"] = intensity;
    out["ambient"] = ambient;
}

}  // namespace eng
