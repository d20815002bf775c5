// A 2D affine map (turn, scale, shear, move): world to pixels, local to world.
#pragma once

#include <cmath>

#include "engine/core/Math.h"

namespace eng {

// Maps (x, y) to (a x + c y + tx, b x + d y + ty): columns (a, b) and (c, d) are the
// images of the x and y axes.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // (this * o).Apply(p) == this->Apply(o.Apply(p)).
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // The map back; false when this one flattens the plane (a scale of zero).
    bool Invert(Affine2D& out) const {
        const float det = a * d - b * c;
        if (det == 0 || !std::isfinite(det)) return false;
        const float k = 1.0f / det;
        out = {d * k, -b * k, -c * k, a * k, (c * ty - d * tx) * k, (b * tx - a * ty) * k};
        return true;
    }
    // The x-y part of a 3D transform; depth is dropped, as the camera looks along z.
    static Affine2D FromMat4(const Mat4& m) { return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]}; }
};

}  // namespace eng
