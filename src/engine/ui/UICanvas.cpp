// Canvas scaling and the list of live canvases.
#include "engine/ui/UICanvas.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace eng {
namespace {
// Works out a canvas's scale and size from the engine's current screen on each call, with nothing
// cached. size, placement and Dump all rest on scaleFactor, which starts from screenSize.
// Attaching puts a canvas in a shared list of raw pointers and detaching takes it out; Sorted
// orders a copy, so the list itself keeps joining order.
std::vector<UICanvas*>& Registry() {
    static std::vector<UICanvas*> all;
    return all;
}
}  // namespace

void UICanvas::OnAttached() { Registry().push_back(this); }
void UICanvas::OnDetached() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

std::vector<UICanvas*> UICanvas::Sorted() {
    std::vector<UICanvas*> out = Registry();
    std::stable_sort(out.begin(), out.end(), [](UICanvas* a, UICanvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

Vec2 UICanvas::screenSize() const {
    Engine* e = Engine::current();
    if (!e) return referenceResolution;
    return {static_cast<float>(std::max(1, e->screenWidth())), static_cast<float>(std::max(1, e->screenHeight()))};
}

float UICanvas::scaleFactor() const {
    Vec2 screen = screenSize();
    // A reference side of zero or less counts as ratio 1, which avoids dividing by zero.
    float rw = referenceResolution.x > 0 ? screen.x / referenceResolution.x : 1.0f;
    float rh = referenceResolution.y > 0 ? screen.y / referenceResolution.y : 1.0f;
    float m = Clamp01(matchWidthOrHeight);
    // A 2560x720 screen against 1280x720 at match 0.5 blends logs 1 and 0 into 0.5, a scale of
    // about 1.41.
    return std::exp2(std::log2(rw) * (1 - m) + std::log2(rh) * m);
}

Vec2 UICanvas::size() const { return screenSize() / scaleFactor(); }

UIPlacement UICanvas::placement() const {
    UIPlacement p;
    p.size = size();
    p.pivot = {0.5f, 0.5f};
    p.origin = p.size * 0.5f;
    return p;
}

void UICanvas::Dump(nlohmann::json& out) const {
    Vec2 s = size();
    out["size"] = {s.x, s.y};
    out["scaleFactor"] = scaleFactor();
    out["sortOrder"] = sortOrder;
}

}  // namespace eng
