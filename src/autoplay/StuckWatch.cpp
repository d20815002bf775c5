// The bot's watch for a body that stopped getting nearer to the cell it heads for.
#include "autoplay/StuckWatch.h"

#include "autoplay/AutoPlayerTunables.h"

namespace {
using T = AutoPlayerTunables;
constexpr float kFar = 1e9f;
}  // namespace

void StuckWatch::Reset() {
    heading_ = false;
    best_ = kFar;
    for_ = 0;
}

void StuckWatch::HeadFor(MazePlanner::Cell next) {
    if (heading_ && next == next_) return;
    heading_ = true;
    next_ = next;
    best_ = kFar;
    for_ = 0;
}

bool StuckWatch::Stuck(float distance, float dt) {
    if (distance < best_ - T::kProgress) {
        best_ = distance;
        for_ = 0;
        return false;
    }
    for_ += dt;
    if (for_ <= T::kStuckSeconds) return false;
    for_ = 0;
    return true;
}
