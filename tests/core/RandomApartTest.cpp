// A generator apart: its draws leave the shared sequence alone and repeat under a seed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

namespace {

// Takes twenty shared draws from seed 11 alone, then again with a draw apart after each one, so
// any state the two had in common would shift the second list. Seeding the shared generator also
// restarts the one apart, and a different salt under that same seed has to give a different list.
std::vector<int> Shared(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(eng::Random::Range(0, 1000));
    return out;
}

TEST(RandomApart, ItsDrawsNeitherShiftTheSharedSequenceNorChangeUnderTheSameSeed) {
    eng::Random::Seed(11);
    const std::vector<int> alone = Shared(20);

    eng::RandomApart apart{1};
    eng::Random::Seed(11);
    std::vector<int> mixed, first;
    for (int i = 0; i < 20; ++i) {
        mixed.push_back(eng::Random::Range(0, 1000));
        first.push_back(apart.Range(0, 1000));
    }
    EXPECT_EQ(mixed, alone) << "draws apart between the shared ones";

    eng::Random::Seed(11);
    std::vector<int> again;
    for (int i = 0; i < 20; ++i) again.push_back(apart.Range(0, 1000));
    EXPECT_EQ(again, first) << "seeding again starts the one apart over too";

    eng::RandomApart other{2};
    std::vector<int> salted;
    for (int i = 0; i < 20; ++i) salted.push_back(other.Range(0, 1000));
    EXPECT_NE(salted, first) << "another salt, another sequence";
    // An empty range gives back its lower bound.
    EXPECT_EQ(apart.Range(5, 5), 5);
}

}  // namespace
