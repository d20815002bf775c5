// Building and checking the triangles of a 3D mesh.
#include "engine/render3d/Mesh3D.h"

#include <algorithm>

namespace eng {

// Meshes are built from quads cut into grids: AddQuad appends a grid's vertices and indices, Box
// calls it once per face, and Validate checks indices that may come from elsewhere. Quads never
// share vertices, even along a common edge.
void Mesh3D::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, int cols, int rows) {
    cols = std::max(1, cols);
    rows = std::max(1, rows);
    // Bilinear over the corners: u runs a -> b, v runs a -> d.
    auto at = [&](float u, float v) {
        Vec3 bottom = a + (b - a) * u, top = d + (c - d) * u;
        return bottom + (top - bottom) * v;
    };
    // Taken before the vertices are appended, so the new indices skip those already in the mesh.
    const int base = static_cast<int>(vertices.size());
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i)
            vertices.push_back(at(static_cast<float>(i) / cols, static_cast<float>(j) / rows));
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            // A row holds cols + 1 vertices. With cols 2 and base 0, the second cell gets p 1, q
            // 2, r 5, s 4. Render3DPass recognises quads by this p, q, r, p, r, s order.
            const int p = base + j * (cols + 1) + i, q = p + 1, r = p + cols + 2, s = p + cols + 1;
            triangles.insert(triangles.end(), {p, q, r, p, r, s});
        }
}

bool Mesh3D::Validate(std::string& error) const {
    if (triangles.size() % 3 != 0) {
        error = "mesh " + name + ": index count is not a multiple of three";
        return false;
    }
    for (int i : triangles)
        if (i < 0 || i >= static_cast<int>(vertices.size())) {
            error = "mesh " + name + ": index " + std::to_string(i) + " out of range";
            return false;
        }
    return true;
}

// Cuts are passed in the order of each face's a -> b and a -> d edges, so they swap places between
// faces.
Mesh3D Mesh3D::Box(int cutsX, int cutsY, int cutsZ) {
    Mesh3D m;
    m.name = "Box";
    const float h = 0.5f;
    // Corners seen from outside, counter-clockwise.
    m.AddQuad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, cutsY, cutsZ);      // +x
    m.AddQuad({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, cutsZ, cutsY);  // -x
    m.AddQuad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, cutsZ, cutsX);      // +y
    m.AddQuad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, cutsX, cutsZ);  // -y
    m.AddQuad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, cutsX, cutsY);      // +z
    m.AddQuad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, cutsY, cutsX);  // -z
    return m;
}

}  // namespace eng
