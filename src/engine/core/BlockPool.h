// Memory for the engine's objects and components: small blocks kept on free lists by size,
// so that a level's thousands of tiles and colliders are made and freed without a trip
// through the general allocator each. Freed blocks are kept for the next level.
#pragma once

#include <cstddef>

namespace eng {

class BlockPool {
public:
    // Room for `size` bytes, aligned as operator new aligns; large sizes go to operator new.
    static void* Allocate(std::size_t size);
    // Gives back a block; `size` must be the one it was asked with.
    static void Free(void* block, std::size_t size) noexcept;
    // False in sanitizer builds, where every block is its own allocation so that the
    // sanitizer sees each use after free.
    static bool pooling();
};

// An allocator for standard containers and shared pointers drawing on the pool.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const { return true; }
};

}  // namespace eng
