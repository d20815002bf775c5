// Collider outlines to Box2D polygons, circles, edges and chains.
#include "engine/physics/internal/Box2DShapes2D.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Points closer than Box2D's weld distance collapse inside b2PolygonShape::Set.
std::vector<b2Vec2> Welded(const std::vector<Vec2>& points, float gap) {
    std::vector<b2Vec2> out;
    for (Vec2 p : points) {
        b2Vec2 q{p.x, p.y};
        // Each point is measured against the last one kept, not its neighbour in the input, so a
        // run of close points collapses onto its first.
        if (out.empty() || b2DistanceSquared(q, out.back()) >= gap * gap) out.push_back(q);
    }
    while (out.size() > 1 && b2DistanceSquared(out.back(), out.front()) < gap * gap) out.pop_back();
    return out;
}

// Shoelace sum over the closed outline: positive when counterclockwise, negative when clockwise,
// so callers compare the magnitude. The square (0,0), (2,0), (2,2), (0,2) sums to 0 + 4 + 4 + 0 =
// 8 and gives 4.
float Area(const std::vector<b2Vec2>& p) {
    float twice = 0;
    for (size_t i = 0; i < p.size(); ++i) twice += b2Cross(p[i], p[(i + 1) % p.size()]);
    return twice * 0.5f;
}

bool SmallPolygonPoints(const ColliderShape2D& s, const ShapeTransform2D& m, b2Vec2 (&p)[b2_maxPolygonVertices],
                        int& count) {
    // Must not exceed b2_maxPolygonVertices, the size of the stack arrays; ShapeToBox2D checks
    // that before it comes here.
    const int n = static_cast<int>(s.points.size());
    b2Vec2 mapped[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) {
        Vec2 q = m * s.points[i];
        mapped[i] = {q.x, q.y};
    }
    // A negative determinant means the map mirrors, which flips the winding; the reversal restores
    // it.
    return Box2DShapes2D::SmallPolygon(mapped, n, m.Determinant() < 0, p, count);
}

bool SmallPolygonToBox2D(const ColliderShape2D& s, const ShapeTransform2D& m, b2PolygonShape& out) {
    b2Vec2 p[b2_maxPolygonVertices];
    int count = 0;
    if (!SmallPolygonPoints(s, m, p, count)) return false;
    // Set asserts on fewer than three distinct points, so it runs only once the weld and area
    // checks have passed.
    out.Set(p, count);
    return true;
}

// Turns one shape, mapped by `m` into body space, into Box2D shapes handed to `make`;
// shapes that Box2D cannot hold (no area, points welded together) are left out.
template <class Make>
void ShapeToBox2D(const ColliderShape2D& local, const ShapeTransform2D& m, Make&& make) {
    if (local.kind == ColliderShape2D::Kind::Polygon && local.points.size() <= b2_maxPolygonVertices) {
        b2PolygonShape polygon;
        if (SmallPolygonToBox2D(local, m, polygon)) make(polygon);
        return;
    }
    const ColliderShape2D s = local.Mapped(m);
    if (s.kind == ColliderShape2D::Kind::Circle) {
        if (s.radius <= 0) return;
        b2CircleShape circle;
        circle.m_p = {s.center.x, s.center.y};
        circle.m_radius = s.radius;
        make(circle);
    } else if (s.kind == ColliderShape2D::Kind::Polygon) {
        // Only outlines with too many points for the stack path get here; welding may still bring
        // them down to a count that fits.
        std::vector<b2Vec2> p = Welded(s.points, b2_linearSlop);
        // Below this area (square units) Box2D's hull collapses; a scaled-away shape.
        if (p.size() < 3 || p.size() > b2_maxPolygonVertices || std::fabs(Area(p)) < 1e-6f) return;
        b2PolygonShape polygon;
        polygon.Set(p.data(), static_cast<int32>(p.size()));
        make(polygon);
    } else {
        std::vector<b2Vec2> p;
        for (Vec2 v : s.points) {
            b2Vec2 q{v.x, v.y};
            // The gap here is twice the slop (4 is 2 squared), which keeps neighbours clear of the
            // distance at which CreateChain asserts.
            if (p.empty() || b2DistanceSquared(q, p.back()) >= 4 * b2_linearSlop * b2_linearSlop) p.push_back(q);
        }
        if (p.size() < 2) return;
        if (p.size() == 2) {
            b2EdgeShape edge;
            edge.SetTwoSided(p[0], p[1]);
            make(edge);
        } else {
            // Ghost ends continue the line straight, so the free ends behave as open.
            b2ChainShape chain;
            // For points (0,0), (1,0), (3,0) the ghosts are (-1,0) and (5,0): each end segment
            // repeated outward.
            chain.CreateChain(p.data(), static_cast<int32>(p.size()), p[0] + (p[0] - p[1]),
                              p.back() + (p.back() - p[p.size() - 2]));
            make(chain);
        }
    }
}

}  // namespace

void Box2DShapes2D::AddFixtures(const ColliderShape2D& local, const ShapeTransform2D& toBody, b2Body& body,
                                b2FixtureDef& def, std::vector<b2Fixture*>& out) {
    ShapeToBox2D(local, toBody, [&](const b2Shape& shape) {
        // The shape lives only for this call. CreateFixture clones it, but `def.shape` must be set
        // again before `def` is reused.
        def.shape = &shape;
        out.push_back(body.CreateFixture(&def));
    });
}

bool Box2DShapes2D::SmallPolygon(b2Vec2 (&mapped)[b2_maxPolygonVertices], int n, bool mirrored,
                                 b2Vec2 (&p)[b2_maxPolygonVertices], int& count) {
    // Reverses the caller's array in place.
    if (mirrored) std::reverse(mapped, mapped + n);
    const float gap = b2_linearSlop;
    count = 0;
    for (int i = 0; i < n; ++i)
        if (count == 0 || b2DistanceSquared(mapped[i], p[count - 1]) >= gap * gap) p[count++] = mapped[i];
    while (count > 1 && b2DistanceSquared(p[count - 1], p[0]) < gap * gap) --count;
    float twice = 0;
    for (int i = 0; i < count; ++i) twice += b2Cross(p[i], p[(i + 1) % count]);
    // The area test catches slivers whose points are too far apart to weld: (0,0), (1,0),
    // (0.5,0.000001) has area 0.0000005 and is refused. `p` and `count` are written even then.
    return count >= 3 && std::fabs(twice * 0.5f) >= 1e-6f;
}

}  // namespace eng
