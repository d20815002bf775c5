// Heap room made ahead: blocks below the mapping size taken, written and given back, so
// that they stay in the heap for what comes next.
#include "engine/core/HeapRoom.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

#if defined(__GLIBC__)
void HeapRoom::Expect(std::size_t bytes) {
    static std::size_t made = 0;
    static bool kept = false;
    if (bytes <= made) return;
    if (!kept) {
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptBytes));
        mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMappedApart));
        kept = true;
    }
    // Blocks of this size come from the heap itself; all taken before any is given back,
    // so that they cover fresh pages instead of reusing one.
    constexpr std::size_t kBlock = 32 * 1024;
    std::vector<void*> blocks;
    blocks.reserve(bytes / kBlock + 1);
    for (std::size_t got = 0; got < bytes; got += kBlock) {
        void* b = std::malloc(kBlock);
        if (!b) break;
        std::memset(b, 0, kBlock);
        blocks.push_back(b);
    }
    for (void* b : blocks) std::free(b);
    made = bytes;
}
#else
void HeapRoom::Expect(std::size_t) {}
#endif

}  // namespace eng
