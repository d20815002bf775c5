// Room made ahead in the block pool for a level's collider proxies.
#include "engine/physics/internal/ColliderProxy2D.h"

#include <memory>

namespace eng {

void ColliderProxy2D::MakeRoom(std::size_t count) {
    if (!BlockPool::pooling() || count == 0) return;
    auto blocks = std::make_unique<void*[]>(count);
    for (std::size_t i = 0; i < count; ++i) blocks[i] = BlockPool::Allocate(sizeof(ColliderProxy2D));
    // Given back last first (the pool writes its free list into each block), so the
    // proxies made next lie side by side in address order.
    for (std::size_t i = count; i-- > 0;) BlockPool::Free(blocks[i], sizeof(ColliderProxy2D));
}

}  // namespace eng
