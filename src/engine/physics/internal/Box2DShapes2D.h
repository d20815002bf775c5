// Collider outlines turned into Box2D shapes: mapped into body space, with points closer
// than Box2D's weld distance merged and shapes it cannot hold left out. Internal to
// src/engine/physics.
#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "engine/physics/ColliderShape2D.h"

namespace eng {

class Box2DShapes2D {
public:
    // Makes the fixtures of one shape, mapped by `toBody` into the body's space, on `body`
    // from `def` (its shape set here), appending them to `out`. Nothing for a shape Box2D
    // cannot hold (no area, points welded together).
    static void AddFixtures(const ColliderShape2D& local, const ShapeTransform2D& toBody, b2Body& body,
                            b2FixtureDef& def, std::vector<b2Fixture*>& out);

    // The polygon of `n` (at most Box2D's vertex count) points already in body space,
    // reversed first when `mirrored` and welded into `p`, without a heap allocation
    // (thousands of walls are built in one flush). False when Box2D cannot hold it.
    static bool SmallPolygon(b2Vec2 (&mapped)[b2_maxPolygonVertices], int n, bool mirrored,
                             b2Vec2 (&p)[b2_maxPolygonVertices], int& count);
};

}  // namespace eng
