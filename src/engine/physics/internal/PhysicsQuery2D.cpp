// Ray casts, point probes and box casts against the Box2D world and the wall index.
// Merged wall runs are invisible here: queries see each collider's own shapes, as
// fixtures or as index entries, triggers included.
#include "engine/physics/internal/PhysicsQuery2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsTunables2D.h"
#include "engine/physics/internal/PhysicsWorld2D.h"

namespace eng {
namespace {

bool InMask(const Collider2D& c, std::uint32_t mask) {
    int layer = c.gameObject().layer;
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

// Where the indexed walls sit: in world coordinates, as on a ground body at the origin.
b2Transform Identity() {
    b2Transform xf;
    xf.SetIdentity();
    return xf;
}

// Of two colliders found at one place, the one a query answers: the nearest to the
// camera (lowest z), then the newest.
bool Preferred(const ColliderProxy2D& a, const ColliderProxy2D& b) {
    float za = a.collider->transform().position().z, zb = b.collider->transform().position().z;
    return za < zb || (za == zb && a.serial > b.serial);
}

// Collects the colliders whose shapes contain a point.
class PointQuery : public b2QueryCallback {
public:
    PointQuery(b2Vec2 p, std::uint32_t mask) : point_(p), mask_(mask) {}
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = PhysicsWorld2D::ColliderOf(f);
        if (c && InMask(*c, mask_) && f->TestPoint(point_)) found.push_back(PhysicsWorld2D::ProxyOf(f));
        return true;
    }
    std::vector<ColliderProxy2D*> found;

private:
    b2Vec2 point_;
    std::uint32_t mask_;
};

// Keeps the nearest hit: returning the fraction clips the ray; -1 skips a fixture. Hits
// at exactly one fraction (a ray meeting two walls where they join) go to Preferred.
class ClosestRay : public b2RayCastCallback {
public:
    explicit ClosestRay(std::uint32_t mask) : mask_(mask) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        ColliderProxy2D* cp = PhysicsWorld2D::ProxyOf(f);
        if (!cp || !InMask(*cp->collider, mask_)) return -1;
        Offer(*cp, point, normal, fraction);
        return this->fraction;
    }
    void Offer(ColliderProxy2D& cp, const b2Vec2& point, const b2Vec2& normal, float fraction) {
        if (hit && (fraction > this->fraction || (fraction == this->fraction && !Preferred(cp, *hit)))) return;
        hit = &cp;
        this->point = point;
        this->normal = normal;
        this->fraction = fraction;
    }
    bool accepts(const Collider2D& c) const { return InMask(c, mask_); }
    ColliderProxy2D* hit = nullptr;
    b2Vec2 point{0, 0}, normal{0, 0};
    float fraction = 1;

private:
    std::uint32_t mask_;
};

// Every fixture whose broad-phase box meets the query box.
class GatherQuery : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
    std::vector<b2Fixture*> found;
};

// The gap between two shapes with their radii, the nearest point on A's surface and the
// direction from A to B (unknown once the cores touch).
struct Gap {
    float distance = 0;
    b2Vec2 pointA{0, 0};
    b2Vec2 normal{0, 0};
    bool hasNormal = false;
};

Gap Measure(const b2DistanceProxy& a, const b2Transform& xa, const b2DistanceProxy& b, const b2Transform& xb) {
    b2DistanceInput in;
    in.proxyA = a;
    in.proxyB = b;
    in.transformA = xa;
    in.transformB = xb;
    in.useRadii = false;  // radii are added below, keeping the direction when surfaces meet
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    Gap g;
    g.pointA = out.pointA;
    g.distance = out.distance - a.m_radius - b.m_radius;
    if (out.distance > 1e-6f) {
        g.normal = (1.0f / out.distance) * (out.pointB - out.pointA);
        g.pointA = out.pointA + a.m_radius * g.normal;
        g.hasNormal = true;
    }
    return g;
}

struct CastResult {
    bool hit = false;
    float lambda = 0;
    b2Vec2 point{0, 0}, normal{0, 0};
};

// Sweeps proxy B by `translation` against proxy A. b2ShapeCast gives the first contact
// to within a polygon skin; a few steps of conservative advancement close the rest, and
// the last step with a known direction gives the surface normal.
CastResult Sweep(const b2DistanceProxy& a, const b2Transform& xa, const b2DistanceProxy& b, b2Transform xb,
                 b2Vec2 translation, b2Vec2 fallbackNormal) {
    CastResult r;
    const float gap = PhysicsTunables2D::kCastTouchGap;
    Gap start = Measure(a, xa, b, xb);
    if (start.distance <= gap) {
        r.hit = true;
        r.point = start.pointA;
        r.normal = fallbackNormal;
        return r;
    }
    if (translation.LengthSquared() <= 0) return r;
    b2ShapeCastInput in;
    in.proxyA = a;
    in.proxyB = b;
    in.transformA = xa;
    in.transformB = xb;
    in.translationB = translation;
    b2ShapeCastOutput out;
    float lambda = 0;
    if (b2ShapeCast(&out, &in)) lambda = out.lambda;
    else if (start.distance > 4 * b2_polygonRadius) return r;  // no hit (not a near start)
    b2Vec2 origin = xb.p;
    b2Vec2 normal = start.normal;
    for (int pass = 0; pass < PhysicsTunables2D::kCastRefinePasses; ++pass) {
        xb.p = origin + lambda * translation;
        Gap g = Measure(a, xa, b, xb);
        r.point = g.pointA;
        if (g.hasNormal) normal = g.normal;
        if (g.distance <= gap || pass == PhysicsTunables2D::kCastRefinePasses - 1) {
            r.hit = true;
            break;
        }
        float closing = -b2Dot(translation, normal);
        if (closing <= 1e-9f) return CastResult{};  // moving along or away from it
        lambda += g.distance / closing;
        if (lambda > 1) return CastResult{};
    }
    r.lambda = lambda;
    r.normal = (normal.LengthSquared() > 0) ? normal : fallbackNormal;
    return r;
}

// The first fraction of the sweep at which the moving bounds meet the target's, widened by
// kCastBoundsMargin; above 1 when they never do. No shape inside is met earlier.
float EntryOf(const b2AABB& moving, b2Vec2 translation, const b2AABB& target) {
    constexpr float kNever = 2;
    const float m = PhysicsTunables2D::kCastBoundsMargin;
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 2; ++axis) {
        // Offsets along this axis at which the two overlap lie strictly between lo and hi.
        const float lo = (axis ? target.lowerBound.y : target.lowerBound.x) - m - (axis ? moving.upperBound.y : moving.upperBound.x);
        const float hi = (axis ? target.upperBound.y : target.upperBound.x) + m - (axis ? moving.lowerBound.y : moving.lowerBound.x);
        const float t = axis ? translation.y : translation.x;
        if (t == 0) {
            if (!(lo < 0 && 0 < hi)) return kNever;
            continue;
        }
        float t0 = lo / t, t1 = hi / t;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return kNever;
    }
    return enter;
}

}  // namespace

Collider2D* PhysicsQuery2D::OverlapPoint(Vec2 point, std::uint32_t mask) {
    world_.FlushFor(mask);
    b2Vec2 p{point.x, point.y};
    const float h = PhysicsTunables2D::kProbeHalfSize;
    PointQuery query(p, mask);
    b2AABB box;
    box.lowerBound = {p.x - h, p.y - h};
    box.upperBound = {p.x + h, p.y + h};
    world_.box2d().QueryAABB(&query, box);
    const b2Transform identity = Identity();
    world_.walls().ForEachAtPoint(p, [&](const WallIndexEntry2D& e) {
        if (InMask(*e.proxy->collider, mask) && world_.walls().Shape(e).TestPoint(identity, p))
            query.found.push_back(e.proxy);
    });
    ColliderProxy2D* best = nullptr;
    for (ColliderProxy2D* cp : query.found)
        if (!best || Preferred(*cp, *best)) best = cp;
    return best ? best->collider : nullptr;
}

RaycastHit2D PhysicsQuery2D::Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t mask,
                                     bool startInColliders) {
    RaycastHit2D hit;
    float length = std::min(distance, PhysicsTunables2D::kMaxRayDistance);
    bool probe = direction.Length() < PhysicsTunables2D::kZeroLength || !(length >= PhysicsTunables2D::kZeroLength);
    if (probe || startInColliders) {
        if (Collider2D* c = OverlapPoint(origin, mask)) {
            hit.collider = c;
            hit.point = hit.centroid = origin;
            hit.normal = probe ? Vec2{} : -direction.Normalized();
            return hit;
        }
        if (probe) return hit;
    }
    world_.FlushFor(mask);
    Vec2 end = origin + direction.Normalized() * length;
    ClosestRay ray(mask);
    const b2Vec2 p1{origin.x, origin.y}, p2{end.x, end.y};
    world_.box2d().RayCast(&ray, p1, p2);
    // The walls, as Box2D would test them: the same shape test, the point made the same way.
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = p2;
    input.maxFraction = 1;
    const b2Transform identity = Identity();
    float limit = ray.hit ? ray.fraction : 1;
    world_.walls().ForEachAlongSegment(p1, p2, limit, [&](const WallIndexEntry2D& e) {
        b2RayCastOutput out;
        if (!ray.accepts(*e.proxy->collider) || !world_.walls().Shape(e).RayCast(&out, input, identity, 0)) return;
        ray.Offer(*e.proxy, (1.0f - out.fraction) * p1 + out.fraction * p2, out.normal, out.fraction);
        limit = ray.fraction;
    });
    if (!ray.hit) return hit;
    hit.collider = ray.hit->collider;
    hit.point = hit.centroid = {ray.point.x, ray.point.y};
    hit.normal = {ray.normal.x, ray.normal.y};
    hit.fraction = ray.fraction;
    hit.distance = ray.fraction * length;
    return hit;
}

RaycastHit2D PhysicsQuery2D::BoxCast(Vec2 origin, Vec2 size, float angleDegrees, Vec2 direction, float distance,
                                     std::uint32_t mask) {
    world_.FlushFor(mask);
    RaycastHit2D hit;
    // Units: a box with no width still sweeps a line; Box2D needs some extent.
    const float minHalf = 1e-4f;
    b2PolygonShape box;
    box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, minHalf), std::max(std::fabs(size.y) * 0.5f, minHalf));
    b2DistanceProxy boxProxy;
    boxProxy.Set(&box, 0);
    boxProxy.m_radius = 0;  // casts meet shapes as drawn, without Box2D's contact skin

    float length = std::min(distance, PhysicsTunables2D::kMaxRayDistance);
    if (!(length >= PhysicsTunables2D::kZeroLength) || direction.Length() < PhysicsTunables2D::kZeroLength) length = 0;
    Vec2 dir = direction.Normalized();
    b2Vec2 translation{dir.x * length, dir.y * length};
    b2Transform xb({origin.x, origin.y}, b2Rot(angleDegrees * kDeg2Rad));

    b2AABB start, end, swept;
    box.ComputeAABB(&start, xb, 0);
    b2Transform xe(xb.p + translation, xb.q);
    box.ComputeAABB(&end, xe, 0);
    swept.Combine(start, end);
    GatherQuery gather;
    world_.box2d().QueryAABB(&gather, swept);
    std::sort(gather.found.begin(), gather.found.end());
    gather.found.erase(std::unique(gather.found.begin(), gather.found.end()), gather.found.end());

    // The shapes to sweep against: fixtures and indexed walls whose bounds meet the
    // swept box, in the order the colliders were made.
    struct Target {
        const ColliderProxy2D* proxy;
        const b2Shape* shape;            // a fixture's, or nullptr for an indexed wall
        const WallIndexEntry2D* wall;    // whose shape is made only if it is swept
        int32 child;
        b2Transform xf;
        size_t found;  // order of finding, which breaks ties of one collider
        float enter;   // EntryOf its bounds
    };
    // Kept between casts: zombies cast a hundred boxes a step.
    thread_local std::vector<Target> targets;
    targets.clear();
    for (b2Fixture* f : gather.found) {
        const ColliderProxy2D* cp = PhysicsWorld2D::ProxyOf(f);
        if (!cp || !InMask(*cp->collider, mask)) continue;
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child)
            if (b2TestOverlap(f->GetAABB(child), swept))
                targets.push_back({cp, f->GetShape(), nullptr, child, f->GetBody()->GetTransform(), targets.size(),
                                   EntryOf(start, translation, f->GetAABB(child))});
    }
    world_.walls().ForEachInBox(swept, [&](const WallIndexEntry2D& e) {
        if (InMask(*e.proxy->collider, mask))
            targets.push_back({e.proxy, nullptr, &e, 0, Identity(), targets.size(), EntryOf(start, translation, e.box)});
    });
    std::sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
        return a.proxy->serial != b.proxy->serial ? a.proxy->serial < b.proxy->serial : a.found < b.found;
    });

    b2Vec2 fallback{-dir.x, -dir.y};
    CastResult best;
    Collider2D* bestCollider = nullptr;
    std::uint64_t bestSerial = 0;
    for (const Target& t : targets) {
        // Its bounds are met only after the nearest hit so far (or never): it cannot win.
        if (t.enter > 1 || (bestCollider && t.enter >= best.lambda - 1e-7f)) continue;
        const b2Shape* shape = t.shape ? t.shape : &world_.walls().Shape(*t.wall);
        b2DistanceProxy proxy;
        proxy.Set(shape, t.child);
        if (shape->GetType() != b2Shape::e_circle) proxy.m_radius = 0;
        CastResult r = Sweep(proxy, t.xf, boxProxy, xb, translation, fallback);
        if (!r.hit) continue;
        // Equal distances go to the collider made first, so results repeat run to run.
        const std::uint64_t serial = t.proxy->serial;
        if (!bestCollider || r.lambda < best.lambda - 1e-7f ||
            (r.lambda <= best.lambda + 1e-7f && serial < bestSerial)) {
            best = r;
            bestCollider = t.proxy->collider;
            bestSerial = serial;
        }
    }
    if (!bestCollider) return hit;
    hit.collider = bestCollider;
    hit.point = {best.point.x, best.point.y};
    hit.normal = {best.normal.x, best.normal.y};
    hit.fraction = best.lambda;
    hit.distance = best.lambda * length;
    hit.centroid = origin + dir * hit.distance;
    return hit;
}

}  // namespace eng
