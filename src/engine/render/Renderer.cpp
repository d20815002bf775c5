// The renderer registry and the fields every renderer shows in the scene dump.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SortingLayers.h"

namespace eng {
namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> all;
    return all;
}
std::uint64_t g_nextSequence = 1;
}  // namespace

Renderer::Renderer(const Renderer& o)
    : Component(o), sortingLayerName(o.sortingLayerName), sortingOrder(o.sortingOrder) {}

void Renderer::OnAttached() {
    sequence_ = g_nextSequence++;
    registryIndex_ = Registry().size();
    Registry().push_back(this);
}

void Renderer::OnDetached() {
    // Swap with the last: drawing order comes from the sequence, not the registry, and a
    // cleared maze detaches thousands of renderers in one frame.
    auto& r = Registry();
    if (registryIndex_ >= r.size() || r[registryIndex_] != this) return;
    r[registryIndex_] = r.back();
    r[registryIndex_]->registryIndex_ = registryIndex_;
    r.pop_back();
    registryIndex_ = static_cast<size_t>(-1);
}

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

int Renderer::sortingLayerIndex() const {
    int i = SortingLayers::IndexOf(sortingLayerName);
    if (i >= 0) return i;
    // Once per name: 3600 copies of one tile must not write 3600 lines.
    static std::set<std::string> warned;
    if (warned.insert(sortingLayerName).second)
        Log::Warning("unknown sorting layer '" + sortingLayerName + "' on " + gameObject().name +
                     "; drawn in \"Default\"");
    return 0;
}

Bounds2D Renderer::TransformBounds(const Bounds2D& local) const {
    Bounds2D out;
    if (local.empty) return out;
    Affine2D m = Affine2D::FromMat4(transform().localToWorldMatrix());
    for (Vec2 p : {local.min, local.max, Vec2{local.min.x, local.max.y}, Vec2{local.max.x, local.min.y}})
        out.Encapsulate(m.Apply(p));
    return out;
}

void Renderer::Dump(nlohmann::json& out) const {
    out["visible"] = isVisible();
    out["sortingLayerName"] = sortingLayerName;
    out["sortingOrder"] = sortingOrder;
}

}  // namespace eng
