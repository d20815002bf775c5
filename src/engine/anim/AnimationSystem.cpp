// The animation pass of the frame.
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
std::vector<Animation*>& Registry() {
    static std::vector<Animation*> all;
    return all;
}
}  // namespace

void AnimationSystem::Register(Animation* a) { Registry().push_back(a); }

void AnimationSystem::Unregister(Animation* a) {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), a), r.end());
}

const std::vector<Animation*>& AnimationSystem::registered() { return Registry(); }

void AnimationSystem::OnUpdate(Engine&, float dt) {
    // Events may create or destroy animated objects: walk a snapshot of weak handles.
    std::vector<Handle<Animation>> snapshot(Registry().begin(), Registry().end());
    const float realDt = Time::unscaledDeltaTime();
    for (auto& h : snapshot) {
        Animation* a = h.get();
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Advance(a->useRealTime ? realDt : dt);
    }
}

}  // namespace eng
