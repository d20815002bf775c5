// One convention for facing angles: the player's art faces down, the zombie's up.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/Facing.h"

namespace {

using eng::Vec2;
using facing::kPlayerForward;
using facing::kZombieForward;

// The player turns to 90 for right, 180 for up, 270 for left; a zombie to 90 for left.
static_assert(facing::QuarterAngle({0, -1}, kPlayerForward, -1) == 0);
static_assert(facing::QuarterAngle({1, 0}, kPlayerForward, -1) == 90);
static_assert(facing::QuarterAngle({0, 1}, kPlayerForward, -1) == 180);
static_assert(facing::QuarterAngle({-1, 0}, kPlayerForward, -1) == 270);
static_assert(facing::QuarterAngle({-1, 0}, kZombieForward, -1) == 90);
static_assert(facing::QuarterAngle({0.6f, 0.8f}, kZombieForward, -1) == -1);

TEST(Facing, TheSmoothAngleAgreesWithTheQuarterTurnsAndTurnsBack) {
    for (Vec2 forward : {kPlayerForward, kZombieForward})
        for (int q = 0; q < 4; ++q) {
            const Vec2 axis = facing::QuarterTurns(forward, q);
            const float smooth = facing::AngleTowards(axis, forward);
            EXPECT_NEAR(std::remainder(smooth - 90.0f * q, 360.0f), 0, 1e-4f) << q;
            EXPECT_EQ(facing::AxisAt(90.0f * q, forward), axis) << q;
            EXPECT_EQ(facing::AxisAt(90.0f * q - 360.0f, forward), axis) << "negative angles wrap";
        }
    // Between the axes the angle follows the direction: 45 degrees off the zombie's up.
    EXPECT_NEAR(facing::AngleTowards({-std::sqrt(0.5f), std::sqrt(0.5f)}, kZombieForward), 45, 1e-4f);
    EXPECT_EQ(facing::AxisAt(45, kPlayerForward), kPlayerForward) << "no quarter turn: forward";
}

}  // namespace
