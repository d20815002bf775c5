// Scene darkness settings and their registry.
#include "engine/render/Lighting2D.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace eng {
namespace {
// Keeps one list of the attached components for the whole program, in attach order: attaching
// appends, detaching removes, and Current scans it. The list is created on first use, so it exists
// before the first component joins.
std::vector<Lighting2D*>& Registry() {
    static std::vector<Lighting2D*> all;
    return all;
}
}  // namespace

void Lighting2D::OnAttached() { Registry().push_back(this); }

void Lighting2D::OnDetached() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// Disabling the first one hands over to the next in the list.
Lighting2D* Lighting2D::Current() {
    for (Lighting2D* l : Registry())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

void Lighting2D::Dump(nlohmann::json& out) const {
    out["darkness"] = darkness;
    out["unlitFromLayer"] = unlitFromLayer;
}

}  // namespace eng
