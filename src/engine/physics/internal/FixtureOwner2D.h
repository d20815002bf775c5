// What a Box2D fixture stands for (a collider, or a merged wall run); fixture user data
// points at one of these. Internal to src/engine/physics.
#pragma once

namespace eng {

struct FixtureOwner2D {
    enum class Kind { Collider, WallRun };
    explicit FixtureOwner2D(Kind k) : kind(k) {}
    Kind kind;
};

}  // namespace eng
