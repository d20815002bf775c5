// The locator registry, asked in order of priority.
#include "engine/core/ScreenLocator.h"

#include <algorithm>
#include <vector>

#include "engine/core/Scene.h"

namespace eng {
namespace {
// Keeps one process-wide list of locators, sorted as each is registered. Locate walks it until a
// locator gives a point, and LocateNamed repeats that for the objects the scene finds under a
// name.
std::vector<std::pair<int, ScreenLocator::Fn>>& Fns() {
    static std::vector<std::pair<int, ScreenLocator::Fn>> fns;
    return fns;
}
}  // namespace

void ScreenLocator::Register(int priority, Fn fn) {
    auto& fns = Fns();
    fns.emplace_back(priority, std::move(fn));
    // The stable sort asks locators of equal priority in the order they registered.
    std::stable_sort(fns.begin(), fns.end(), [](auto& a, auto& b) { return a.first < b.first; });
}

void ScreenLocator::ClearAll() { Fns().clear(); }

std::optional<Vec2> ScreenLocator::Locate(GameObject& object) {
    for (auto& [p, fn] : Fns())
        if (auto pt = fn(object)) return pt;
    return std::nullopt;
}

std::optional<Vec2> ScreenLocator::LocateNamed(Scene& scene, std::string_view name, int w, int h) {
    std::optional<Vec2> first;
    for (GameObject* o : scene.FindAll(name)) {
        auto p = Locate(*o);
        if (!p) continue;
        if (!first) first = p;
        // With w 100, x 99.5 is on the screen and 100 is not.
        if (p->x >= 0 && p->y >= 0 && p->x < w && p->y < h) return p;
    }
    return first;
}

}  // namespace eng
