// Takes static proxies out of Box2D's list of proxies moved since the last step, after a
// bulk build of walls. Internal to src/engine/physics.
#pragma once

#include <box2d/box2d.h>

namespace eng {

// Handed to the broad phase's pair update, specialised for this type in
// StaticMoveDrop2D.cpp: the one way to edit that list from outside Box2D.
struct StaticMoveDrop {
    b2World* world = nullptr;
    int threshold = 0;  // static proxies in the list below which it is left alone
};

}  // namespace eng

// Declared so no file instantiates Box2D's own version for this type.
template <>
void b2BroadPhase::UpdatePairs<eng::StaticMoveDrop>(eng::StaticMoveDrop* drop);
