// The blocks of collider proxies and their free list.
#include "engine/physics/internal/ColliderProxyPool2D.h"

#include <new>

namespace eng {

void ColliderProxyPool2D::AddBlock() {
    blocks_.push_back(std::make_unique<ColliderProxy2D[]>(kBlock));
    ColliderProxy2D* block = blocks_.back().get();
    // Last first, so they are taken in the order they lie in memory.
    for (std::size_t i = kBlock; i-- > 0;) free_.push_back(&block[i]);
}

ColliderProxy2D* ColliderProxyPool2D::Take() {
    if (free_.empty()) AddBlock();
    ColliderProxy2D* p = free_.back();
    free_.pop_back();
    return p;
}

void ColliderProxyPool2D::Give(ColliderProxy2D* p) {
    // Made anew in place, as a fresh one: no temporary to copy from.
    p->~ColliderProxy2D();
    new (p) ColliderProxy2D();
    free_.push_back(p);
}

void ColliderProxyPool2D::Expect(std::size_t count) {
    while (free_.size() < count) AddBlock();
}

}  // namespace eng
