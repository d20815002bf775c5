// The sensors' overlaps with indexed walls, found through the wall index.
#include "engine/physics/internal/WallTouches2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/internal/BodyProxy2D.h"
#include "engine/physics/internal/ColliderProxy2D.h"
#include "engine/physics/internal/WallIndex2D.h"

namespace eng {

// Rebuilds the full list of sensor and wall pairs on each call and reports just the pairs missing
// from the previous list. For the sensors of awake dynamic bodies, the wall index supplies
// candidates by bounding box, which then pass a layer check and an exact shape test.
void WallTouches2D::Find(const std::vector<std::unique_ptr<BodyProxy2D>>& bodies, WallIndex2D& walls,
                         std::vector<TriggerEvent2D>& out) {
    // With no walls left, the pass still runs while old pairs remain, so that they can be dropped.
    if (walls.size() == 0 && touches_.empty()) return;
    using Pair = std::pair<std::uint64_t, std::uint64_t>;
    std::vector<Pair> now;
    // Compares sensor serials alone, so the 0 is ignored: with (5,2), (7,1), (7,4), (9,3) stored,
    // sensor 7 gets the middle two.
    auto before = [&](std::uint64_t sensor) {
        return std::equal_range(touches_.begin(), touches_.end(), Pair{sensor, 0},
                                [](const Pair& a, const Pair& b) { return a.first < b.first; });
    };
    b2Transform identity;
    identity.SetIdentity();
    // Only dynamic bodies meet static shapes, as in Box2D; a sleeping one keeps what it
    // touched when it fell asleep.
    for (auto& p : bodies) {
        b2Body* b = p->body;
        if (!b || !b->IsEnabled() || b->GetType() != b2_dynamicBody) continue;
        for (ColliderProxy2D* cp : p->colliders) {
            bool sensor = false;
            for (b2Fixture* f : cp->fixtures) sensor = sensor || f->IsSensor();
            if (!sensor) continue;
            const auto range = before(cp->serial);  // not a binding: clang does not capture those
            const auto from = range.first, to = range.second;
            if (!b->IsAwake()) {
                // Carried over without an event, so waking on the same wall is not a new entry.
                now.insert(now.end(), from, to);
                continue;
            }
            const size_t first = now.size();  // a wall met by two shapes of it enters once
            const int layer = cp->collider->gameObject().layer;
            for (b2Fixture* f : cp->fixtures) {
                if (!f->IsSensor()) continue;
                for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child)
                    walls.ForEachInBox(f->GetAABB(child), [&](const WallIndexEntry2D& e) {
                        if (!Physics2D::LayersCollide(layer, e.proxy->collider->gameObject().layer)) return;
                        const b2Shape& wall = walls.Shape(e);
                        // Bounding boxes can overlap where the shapes do not, as at a circle's
                        // corner.
                        if (!b2TestOverlap(f->GetShape(), child, &wall, 0, b->GetTransform(), identity)) return;
                        const Pair pair{cp->serial, e.proxy->serial};
                        if (std::find(now.begin() + static_cast<std::ptrdiff_t>(first), now.end(), pair) != now.end())
                            return;
                        now.push_back(pair);
                        // The range stays valid and sorted by wall serial because touches_ is left
                        // alone until the final swap.
                        if (!std::binary_search(from, to, pair))
                            out.push_back({Handle<Collider2D>(cp->collider), Handle<Collider2D>(e.proxy->collider)});
                    });
            }
        }
    }
    // The next call's searches need this order. Pairs not found this time vanish with the swap, so
    // touching again reports again.
    std::sort(now.begin(), now.end());
    touches_.swap(now);
}

}  // namespace eng
