// Which dispatcher is on.
#include "engine/ui/UIInputDispatcher.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace eng {
namespace {
// Keeps attached dispatchers in one shared list, added on attach and erased on detach, so that
// Current can return the earliest attached one that is active and enabled without searching the
// scene.
std::vector<UIInputDispatcher*>& Registry() {
    static std::vector<UIInputDispatcher*> all;
    return all;
}
}  // namespace

void UIInputDispatcher::OnAttached() { Registry().push_back(this); }
void UIInputDispatcher::OnDetached() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

UIInputDispatcher* UIInputDispatcher::Current() {
    for (UIInputDispatcher* d : Registry())
        if (d->isActiveAndEnabled()) return d;
    return nullptr;
}

void UIInputDispatcher::Dump(nlohmann::json& out) const { out["on"] = isActiveAndEnabled(); }

}  // namespace eng
