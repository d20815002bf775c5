// Collider proxies in blocks of their own: walls come by the thousand, and their proxies
// are made without a heap call each, made ahead of a level and made anew in place when
// freed. Kept apart from the engine's block pool, which the scene's objects come from:
// drawn from it (one by one, made ahead, or reused alike), the proxies made the frame that
// builds a 60 x 60 level's objects about a fifth slower in the benchmark. Internal to
// src/engine/physics.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/physics/internal/ColliderProxy2D.h"

namespace eng {

class ColliderProxyPool2D {
public:
    // A fresh proxy, owned by the pool.
    ColliderProxy2D* Take();
    // Back to the pool, as a fresh one.
    void Give(ColliderProxy2D* p);
    // Makes and writes proxies now until `count` are free: the frame that takes a level's
    // walls in then meets no fresh memory. Room is kept once made.
    void Expect(std::size_t count);

private:
    void AddBlock();

    static constexpr std::size_t kBlock = 256;  // proxies a block holds
    std::vector<std::unique_ptr<ColliderProxy2D[]>> blocks_;
    std::vector<ColliderProxy2D*> free_;
};

}  // namespace eng
