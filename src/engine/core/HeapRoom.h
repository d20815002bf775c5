// Room made ahead in the C library's heap for a burst of allocations, such as the
// thousands of objects a level's last frame makes: the pages are written once behind the
// loading display, so that the burst meets no fresh memory (a first touch of a page costs
// the kernel's fault, about a microsecond, and a large level touched a thousand).
#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class HeapRoom {
public:
    // Makes sure `bytes` of freed heap are at hand, touched. Only more than any earlier
    // call asked costs anything. With the GNU C library the first call also keeps freed
    // memory in the process (it returns only what lies beyond `kKeptBytes` at the top)
    // and maps apart only blocks above `kMappedApart`; elsewhere this does nothing.
    static void Expect(std::size_t bytes);

    static constexpr std::size_t kKeptBytes = 64u << 20;
    static constexpr std::size_t kMappedApart = 8u << 20;

    // Capacity in `v` for `more` elements beyond its size, the memory written once (the
    // size is as before): the burst that fills it then meets no fresh page.
    template <class T>
    static void Expect(std::vector<T>& v, std::size_t more) {
        const std::size_t size = v.size();
        if (v.capacity() >= size + more) return;
        v.reserve(size + more);
        v.resize(size + more);
        v.resize(size);
    }
};

}  // namespace eng
