// The 2D physics queries and settings: ray and box casts, point probes, gravity and the
// layer collision matrix. Queries see the transforms as they are now.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTunables2D.h"

namespace eng {

class Collider2D;
class Rigidbody2D;
class Transform;

// The first thing a cast met. Pointers are valid for the current frame only.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;       // where the hit happened, world units
    Vec2 normal;      // surface normal at the point, towards the caster
    Vec2 centroid;    // ray: the point; box cast: the box centre at the hit
    float distance = 0;  // along the cast, world units
    float fraction = 0;  // distance over the cast length
    Rigidbody2D* rigidbody() const;
    Transform* transform() const;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr std::uint32_t kDefaultRaycastLayers = PhysicsTunables2D::kDefaultRaycastLayers;
    static constexpr std::uint32_t kAllLayers = PhysicsTunables2D::kAllLayers;

    // The first collider on a layer in `layerMask` along the ray. A zero direction or a
    // zero distance probes the origin and returns a collider that contains it. A ray that
    // starts inside a collider hits it at distance 0 (see queriesStartInColliders).
    // Triggers are hit like solid colliders.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = PhysicsTunables2D::kMaxRayDistance,
                                std::uint32_t layerMask = kDefaultRaycastLayers);
    // Sweeps a box (full size, turned by `angle` degrees) from `origin` along
    // `direction`; a box that overlaps a collider where it starts hits at distance 0.
    static RaycastHit2D BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction,
                                float distance = PhysicsTunables2D::kMaxRayDistance,
                                std::uint32_t layerMask = kDefaultRaycastLayers);
    // A collider containing the point, or nullptr. Several: the nearest to the camera
    // (lowest z), then the one made last.
    static Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = kDefaultRaycastLayers);

    // World gravity, units/s^2; zero by default (seen from above nothing falls).
    static Vec2 gravity();
    static void SetGravity(Vec2 g);
    // Whether a cast starting inside a collider reports it (default true).
    static bool queriesStartInColliders();
    static void SetQueriesStartInColliders(bool on);

    // The collision matrix: which layers' colliders touch each other (all by default).
    static std::uint32_t GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, std::uint32_t mask);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static bool LayersCollide(int layer1, int layer2);
    // Gravity, the matrix and the query switches back to their defaults.
    static void ResetSettings();
    // Grows when the matrix changes, so the world knows to filter contacts again.
    static std::uint64_t matrixVersion();
};

}  // namespace eng
