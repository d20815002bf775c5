// Triangles in an object's own 3D space, for the perspective path; no texture, one colour.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// Triangles wind counter-clockwise seen from outside (the normal is (b - a) x (c - a)),
// so the normal points to the side that shows; the other side is culled.
class Mesh3D {
public:
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // three vertex indices per triangle

    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    // Appends the quad a, b, c, d (counter-clockwise from its shown side), cut into
    // `cols` x `rows` smaller quads so that a far-to-near sort orders large faces well.
    void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, int cols = 1, int rows = 1);
    // True when every index points at a vertex and the count is a multiple of three.
    bool Validate(std::string& error) const;

    // A unit box centred on the origin, faces outward. Every face is cut into a grid
    // with `cutsX` pieces along x, `cutsY` along y and `cutsZ` along z (the face across
    // x into cutsY x cutsZ quads, and so on); values below 1 count as 1.
    static Mesh3D Box(int cutsX = 1, int cutsY = 1, int cutsZ = 1);
};

}  // namespace eng
