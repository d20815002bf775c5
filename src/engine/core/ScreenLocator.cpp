// The locator registry, asked in order of priority.
#include "engine/core/ScreenLocator.h"

#include <algorithm>
#include <vector>

namespace eng {
namespace {
std::vector<std::pair<int, ScreenLocator::Fn>>& Fns() {
    static std::vector<std::pair<int, ScreenLocator::Fn>> fns;
    return fns;
}
}  // namespace

void ScreenLocator::Register(int priority, Fn fn) {
    auto& fns = Fns();
    fns.emplace_back(priority, std::move(fn));
    std::stable_sort(fns.begin(), fns.end(), [](auto& a, auto& b) { return a.first < b.first; });
}

void ScreenLocator::ClearAll() { Fns().clear(); }

std::optional<Vec2> ScreenLocator::Locate(GameObject& object) {
    for (auto& [p, fn] : Fns())
        if (auto pt = fn(object)) return pt;
    return std::nullopt;
}

}  // namespace eng
