// Plain geometry of a collider (circles, convex pieces, open chains) in its own space,
// handed from the components to the physics world; no Box2D types here.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace eng {

// An axis-aligned rectangle in world units.
struct ShapeBounds2D {
    Vec2 min, max;
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    void Encapsulate(Vec2 p);
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct ShapeTransform2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 operator*(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    float Determinant() const { return a * d - b * c; }
    bool Near(const ShapeTransform2D& o, float eps) const;
    // The x and y rows of a 3D matrix, dropping depth.
    static ShapeTransform2D FromMatrix(const Mat4& m);
    // Rotation by `radians` then translation.
    static ShapeTransform2D Pose(Vec2 position, float radians);
    ShapeTransform2D Inverse() const;
    ShapeTransform2D operator*(const ShapeTransform2D& o) const;
};

struct ColliderShape2D {
    enum class Kind { Circle, Polygon, Chain };
    Kind kind = Kind::Polygon;
    // Circle: centre and radius. Polygon: convex, counter-clockwise, 3 to 8 points.
    // Chain: an open polyline of 2 or more points, collided on both sides.
    Vec2 center;
    float radius = 0;
    std::vector<Vec2> points;

    static ColliderShape2D Circle(Vec2 center, float radius);
    static ColliderShape2D Polygon(std::vector<Vec2> points);
    static ColliderShape2D Chain(std::vector<Vec2> points);

    // The shape carried through a map: points are mapped (a mirror keeps polygons
    // counter-clockwise), a circle's radius grows by the larger axis scale.
    ColliderShape2D Mapped(const ShapeTransform2D& m) const;
    void AddToBounds(ShapeBounds2D& b, bool& first) const;
    bool Contains(Vec2 p) const;

    // Splits a simple polygon (either winding) into convex pieces of at most `maxPoints`
    // points. Returns false, with `out` untouched, for fewer than 3 usable points, a
    // zero area or a self-crossing outline.
    static bool Decompose(const std::vector<Vec2>& outline, int maxPoints, std::vector<ColliderShape2D>& out);
    // Signed area: positive for counter-clockwise points.
    static float SignedArea(const std::vector<Vec2>& points);
    static bool IsConvex(const std::vector<Vec2>& ccwPoints);
    // Drops points closer than `minGap` to the previous kept point.
    static std::vector<Vec2> Weld(const std::vector<Vec2>& points, float minGap);
};

}  // namespace eng
