// Shape helpers: constructors, winding, convexity and splitting outlines into convex pieces.
#include "engine/physics/ColliderShape2D.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Builds collider shapes, maps them between spaces, tests points and cuts outlines into convex
// polygons. Much of it rests on Cross, which is positive when o, a, b turn left, and on polygons
// running counter-clockwise. Decompose cleans and orients an outline, then emits it whole, as a
// fan, or through Triangulate. ShapeTransform2D is an affine map whose columns are (a, b), (c, d)
// and the shift (tx, ty).
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool SegmentsCross(Vec2 p1, Vec2 p2, Vec2 q1, Vec2 q2) {
    float d1 = Cross(q1, q2, p1), d2 = Cross(q1, q2, p2);
    float d3 = Cross(p1, p2, q1), d4 = Cross(p1, p2, q2);
    // The strict signs mean that segments which only touch, or lie on one line, do not count as
    // crossing.
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool SelfCrossing(const std::vector<Vec2>& p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a point
            if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    return false;
}

// Expects a counter-clockwise triangle. Points on an edge count as inside, so Triangulate refuses
// an ear that another corner touches.
bool InsideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a simple counter-clockwise polygon into triangles.
bool Triangulate(std::vector<Vec2> p, std::vector<ColliderShape2D>& out) {
    // Pieces gather here first, so a failure leaves `out` unchanged.
    std::vector<ColliderShape2D> tris;
    size_t guard = p.size() * p.size() + 8;
    while (p.size() > 3 && guard-- > 0) {
        size_t n = p.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
            if (Cross(a, b, c) <= 0) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
                if (InsideTriangle(p[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            tris.push_back(ColliderShape2D::Polygon({a, b, c}));
            p.erase(p.begin() + static_cast<long>(i));
            clipped = true;
        }
        if (!clipped) return false;
    }
    // A flat last triangle is left out, since it covers no area.
    if (p.size() == 3 && Cross(p[0], p[1], p[2]) > 0) tris.push_back(ColliderShape2D::Polygon(p));
    if (tris.empty()) return false;
    out.insert(out.end(), tris.begin(), tris.end());
    return true;
}

}  // namespace

void ShapeBounds2D::Encapsulate(Vec2 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
}

ColliderShape2D ColliderShape2D::Circle(Vec2 center, float radius) {
    ColliderShape2D s;
    s.kind = Kind::Circle;
    s.center = center;
    s.radius = radius;
    return s;
}

ColliderShape2D ColliderShape2D::Polygon(std::vector<Vec2> points) {
    ColliderShape2D s;
    s.kind = Kind::Polygon;
    s.points = std::move(points);
    return s;
}

ColliderShape2D ColliderShape2D::Chain(std::vector<Vec2> points) {
    ColliderShape2D s;
    s.kind = Kind::Chain;
    s.points = std::move(points);
    return s;
}

// Shoelace sum, positive for counter-clockwise points. The unit square (0,0), (1,0), (1,1), (0,1)
// adds 0 + 1 + 1 + 0 = 2, so its area is 1.
float ColliderShape2D::SignedArea(const std::vector<Vec2>& p) {
    float twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice * 0.5f;
}

// Accepts straight corners but no right turn, so a clockwise outline fails. It looks at corners
// only and would pass a star that winds around twice, which is why Decompose rules out crossings
// first.
bool ColliderShape2D::IsConvex(const std::vector<Vec2>& p) {
    size_t n = p.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i)
        if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0) return false;
    return true;
}

// Each point is measured against the last one kept, not the last one read: with minGap 1, points
// at x = 0, 0.6 and 1.2 leave 0 and 1.2.
std::vector<Vec2> ColliderShape2D::Weld(const std::vector<Vec2>& points, float minGap) {
    std::vector<Vec2> out;
    for (Vec2 p : points)
        if (out.empty() || (p - out.back()).Length() >= minGap) out.push_back(p);
    // A closing point that repeats the first one adds nothing to an outline either.
    while (out.size() > 1 && (out.back() - out.front()).Length() < minGap) out.pop_back();
    return out;
}

bool ColliderShape2D::Decompose(const std::vector<Vec2>& outline, int maxPoints, std::vector<ColliderShape2D>& out) {
    // Gaps below a thousandth of a unit are noise in hand-made outlines.
    std::vector<Vec2> p = Weld(outline, 1e-3f);
    if (p.size() < 3) return false;
    float area = SignedArea(p);
    if (std::fabs(area) < 1e-6f) return false;
    // The convexity test and the ear clipping below both read a left turn as an outward corner, so
    // the order must be counter-clockwise from here on.
    if (area < 0) std::reverse(p.begin(), p.end());
    if (SelfCrossing(p)) return false;
    // Straight corners only lengthen the outline.
    for (size_t i = 0; i < p.size() && p.size() > 3;) {
        size_t n = p.size();
        // After an erase the index stays, because the next point has moved into this place.
        if (std::fabs(Cross(p[(i + n - 1) % n], p[i], p[(i + 1) % n])) < 1e-7f) p.erase(p.begin() + static_cast<long>(i));
        else ++i;
    }
    if (IsConvex(p)) {
        if (static_cast<int>(p.size()) <= maxPoints) {
            out.push_back(Polygon(p));
            return true;
        }
        // A fan of convex pieces sharing the first point.
        size_t step = static_cast<size_t>(maxPoints - 2);
        // Neighbouring pieces share the point at i + step, so no gap opens between them. With
        // maxPoints 8 and 10 points, step is 6: the pieces are p0 with p1 to p7, then p0 with p7
        // to p9. maxPoints must be at least 3, or the step would not advance.
        for (size_t i = 1; i + 1 < p.size(); i += step) {
            std::vector<Vec2> piece{p[0]};
            for (size_t k = i; k <= std::min(i + step, p.size() - 1); ++k) piece.push_back(p[k]);
            out.push_back(Polygon(std::move(piece)));
        }
        return true;
    }
    return Triangulate(p, out);
}

}  // namespace eng

namespace eng {

bool ShapeTransform2D::Near(const ShapeTransform2D& o, float eps) const {
    return std::fabs(a - o.a) <= eps && std::fabs(b - o.b) <= eps && std::fabs(c - o.c) <= eps &&
           std::fabs(d - o.d) <= eps && std::fabs(tx - o.tx) <= eps && std::fabs(ty - o.ty) <= eps;
}

ShapeTransform2D ShapeTransform2D::FromMatrix(const Mat4& m) {
    // Column-major: m[col * 4 + row].
    return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]};
}

// Turns counter-clockwise, then shifts: a quarter turn takes (1, 0) to p + (0, 1).
ShapeTransform2D ShapeTransform2D::Pose(Vec2 p, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c, s, -s, c, p.x, p.y};
}

ShapeTransform2D ShapeTransform2D::Inverse() const {
    float det = Determinant();
    // A map that flattens the plane has no inverse; this result sends every point to (-tx, -ty)
    // instead of dividing by almost zero.
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, -tx, -ty};
    float inv = 1.0f / det;
    ShapeTransform2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    // The shift goes through the inverted linear part, so that (tx, ty) maps back to the origin.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// The product applies `o` first and this transform second, so the order of the factors matters.
ShapeTransform2D ShapeTransform2D::operator*(const ShapeTransform2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

ColliderShape2D ColliderShape2D::Mapped(const ShapeTransform2D& m) const {
    ColliderShape2D s = *this;
    if (kind == Kind::Circle) {
        s.center = m * center;
        // The column lengths are the scales along the two axes, unaffected by rotation. Scales 2
        // and 3 turn radius 0.5 into 1.5: the shape stays a circle.
        float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
        s.radius = radius * std::max(sx, sy);
        return s;
    }
    for (Vec2& p : s.points) p = m * p;
    // A mirroring map turns the winding clockwise, and Contains would then reject inner points. A
    // chain keeps its point order.
    if (kind == Kind::Polygon && m.Determinant() < 0) std::reverse(s.points.begin(), s.points.end());
    return s;
}

// `first` carries over from shape to shape, so the initial value of `b` never enters the box and
// several shapes can share one.
void ColliderShape2D::AddToBounds(ShapeBounds2D& b, bool& first) const {
    auto add = [&](Vec2 p) {
        if (first) b = {p, p};
        else b.Encapsulate(p);
        first = false;
    };
    if (kind == Kind::Circle) {
        add(center - Vec2{radius, radius});
        add(center + Vec2{radius, radius});
        return;
    }
    for (Vec2 p : points) add(p);
}

// Points on a circle's rim or a polygon's edge count as inside; a chain has no inside. The polygon
// test needs a convex, counter-clockwise outline, as it rejects a point to the right of any edge.
bool ColliderShape2D::Contains(Vec2 p) const {
    if (kind == Kind::Circle) return (p - center).SqrLength() <= radius * radius;
    if (kind == Kind::Chain || points.size() < 3) return false;
    for (size_t i = 0; i < points.size(); ++i)
        if (Cross(points[i], points[(i + 1) % points.size()], p) < 0) return false;
    return true;
}

}  // namespace eng
