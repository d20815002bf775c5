// Trigger overlaps between the sensors of moving bodies and the indexed walls, which
// Box2D cannot see: each pair reported once per entry, as Box2D reports its own. Internal
// to src/engine/physics.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/internal/TriggerEvent2D.h"

namespace eng {

class WallIndex2D;
struct BodyProxy2D;

class WallTouches2D {
public:
    // Appends to `out` the overlaps that began since the last call, at the bodies' poses
    // now (the start of a step, where Box2D tests its contacts).
    void Find(const std::vector<std::unique_ptr<BodyProxy2D>>& bodies, WallIndex2D& walls,
              std::vector<TriggerEvent2D>& out);

private:
    // Sensor and wall serials of the overlaps found at the last call, sorted.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> touches_;
};

}  // namespace eng
