// Heap room made ahead: a burst of allocations after it meets pages already written.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/HeapRoom.h"

namespace {

long MinorFaults() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_minflt;
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
TEST(HeapRoom, ABurstAfterTheRoomIsMadeMeetsFewFreshPages) {
    constexpr std::size_t kBurst = 24u << 20;  // more than this process has touched so far
    constexpr std::size_t kPiece = 200;        // tile-sized objects
    eng::HeapRoom::Expect(kBurst + (4u << 20));
    std::vector<void*> made(kBurst / kPiece + 1);  // its own pages written before counting
    made.clear();
    const long before = MinorFaults();
    for (std::size_t got = 0; got < kBurst; got += kPiece) {
        void* p = std::malloc(kPiece);
        std::memset(p, 7, kPiece);
        made.push_back(p);
    }
    const long faults = MinorFaults() - before;
    for (void* p : made) std::free(p);
    // 24 MiB is 6,144 pages; without the room made every one of them faults.
    EXPECT_LT(faults, 6144 / 4) << "the burst met fresh pages";
}
#endif

TEST(HeapRoom, AskingForLessThanBeforeCostsNothingAndZeroIsFine) {
    eng::HeapRoom::Expect(0);
    eng::HeapRoom::Expect(1u << 20);
    const long before = MinorFaults();
    eng::HeapRoom::Expect(1u << 20);
    eng::HeapRoom::Expect(1000);
    EXPECT_LE(MinorFaults() - before, 2);
}

}  // namespace
