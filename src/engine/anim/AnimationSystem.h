// Advances every active animation component once per frame, after the per-frame handlers.
#pragma once

#include <vector>

#include "engine/core/System.h"

namespace eng {

class Animation;

class AnimationSystem : public System {
public:
    const char* Name() const override { return "Animation"; }
    // Game-clock animations advance by the frame's game time, real-clock ones by its
    // real time, in the order their components joined the scene.
    void OnUpdate(Engine& engine, float dt) override;

    // Components join while they are part of the live scene, whether or not the system
    // exists (tests add only the systems they need).
    static void Register(Animation* a);
    static void Unregister(Animation* a);
    static const std::vector<Animation*>& registered();
};

}  // namespace eng
