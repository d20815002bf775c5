// Turns 3D mesh renderers into a frame's triangles: cull, clip, light, sort far to near.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/render/DrawList.h"

namespace eng {

class MeshRenderer3D;
class DirectionalLight3D;

// The view a pass is built for: the camera's pose, its lens and the screen.
struct View3D {
    Mat4 worldToCamera;  // camera space: x right, y up, z forward (depth)
    Vec3 eye;            // camera position, world
    float fieldOfView = 50.0f;  // vertical, degrees
    float nearClip = 0.1f;
    int width = 0, height = 0;  // screen pixels
    // Screen pixels (bottom-left origin, y up) to the draw list's frame pixels.
    Affine2D screenToFrame;

    // Camera-space point to screen pixels; z passes through.
    Vec3 Project(Vec3 camera) const;
};

// There is no depth buffer (SDL_RenderGeometry has none), so triangles are drawn in the
// painter's order: farthest centroid first. Faces turned away from the eye are dropped,
// which also leaves closed boxes needing no order among their own faces. Translucent
// triangles sort with the rest, so each is blended over what it covers; at equal
// distance the opaque one goes first.
class Render3DPass {
public:
    struct Stats {
        int renderers = 0;       // visible 3D renderers looked at
        int triangles = 0;       // triangles of their meshes
        int backFacing = 0;      // turned away from the eye
        int nearClipped = 0;     // a corner nearer than the near plane
        int offScreen = 0;       // wholly outside the screen
        int drawn = 0;           // handed to the device
        int translucentDrawn = 0;
    };

    // Appends the triangles of `renderers` as the view sees them, in one batch, to `list`.
    void Build(const View3D& view, const std::vector<MeshRenderer3D*>& renderers, const DirectionalLight3D* light,
               DrawList& list);
    const Stats& stats() const { return stats_; }

    // The drawn triangles of the last build, in drawing order, for tests.
    struct Triangle {
        float distance;       // eye to centroid, world units
        Vec2 screen[3];       // screen pixels, bottom-left origin
        Color color;          // lit
        bool translucent;
        std::uint64_t sequence;  // renderer's, for a stable order
    };
    const std::vector<Triangle>& triangles() const { return triangles_; }

private:
    void Collect(const View3D& view, const MeshRenderer3D& r, const DirectionalLight3D* light);

    std::vector<Triangle> triangles_;
    std::vector<int> indices_;
    Stats stats_;
};

}  // namespace eng
