// Test helper: whether some code leaves the game's shared random generator where it was.
#pragma once

#include "engine/core/Random.h"

namespace testing_support {

// True when running `draws` after seeding leaves the shared generator's next draw unchanged.
template <typename Draws>
bool LeavesSharedGeneratorAlone(Draws&& draws) {
    eng::Random::Seed(21);
    const int next = eng::Random::Range(0, 1 << 30);
    eng::Random::Seed(21);
    draws();
    return eng::Random::Range(0, 1 << 30) == next;
}

}  // namespace testing_support
