// The Box2D side of the physics area: the world, one body per Rigidbody2D, a few shared
// static "ground" bodies holding the colliders of objects without one (in world
// coordinates), the fixtures of each collider, and the matching of all of them to the
// scene. Its parts sit beside it: the proxies, the shape conversion, the collider intake,
// the carriers of moving static colliders, the draw poses and the wall triggers.
// Internal to src/engine/physics.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorkerJob.h"
#include "engine/physics/ColliderShape2D.h"
#include "engine/physics/internal/BodyProxy2D.h"
#include "engine/physics/internal/CarrierBodies2D.h"
#include "engine/physics/internal/ColliderIntake2D.h"
#include "engine/physics/internal/ColliderProxy2D.h"
#include "engine/physics/internal/ColliderProxyPool2D.h"
#include "engine/physics/internal/ComponentCast2D.h"
#include "engine/physics/internal/TriggerEvent2D.h"
#include "engine/physics/internal/WallIndex2D.h"
#include "engine/physics/internal/WallMerger2D.h"
#include "engine/physics/internal/WallTouches2D.h"

namespace eng {

class BoxCollider2D;
class Collider2D;
class Engine;
class GameObject;
class Rigidbody2D;
class Transform;

class PhysicsWorld2D : private b2ContactFilter, private b2ContactListener {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D() override;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // Components report here; nothing touches Box2D until the next Flush.
    void Add(Collider2D& c);
    void Remove(Collider2D& c);
    void MarkDirty(Collider2D& c);
    void Add(Rigidbody2D& rb);
    void Remove(Rigidbody2D& rb);
    void MarkDirty(Rigidbody2D& rb);
    void QueueMove(Rigidbody2D& rb);
    // Pushes a body's settings (type, damping, ...) into Box2D at once.
    void ApplySettings(Rigidbody2D& rb);

    // Room made ahead for `colliders` more colliders (a level about to be built): their
    // proxies, list places and wall index entries are made and written once now, so the
    // frame that takes them in meets no fresh memory. Room is kept once made.
    void Expect(size_t colliders);

    // Brings Box2D in line with the scene: bodies and shapes made, removed, enabled or
    // disabled, and transforms moved by code. Does nothing while Box2D is stepping.
    void Flush();
    // Flush for a query about the layers of `layerMask`.
    void FlushFor(std::uint32_t layerMask);
    // One fixed step: flush, queued moves, Box2D, then bodies written to transforms.
    void Step(float step);
    std::vector<TriggerEvent2D> TakeTriggerEvents();

    // Drawing between steps: moves each moving body's object to its pose `blend` of the
    // way from the start of the last step to its end, and back to the stepped pose
    // afterwards. Objects that code moved since the step are drawn where they are.
    void ApplyDrawPoses(float blend);
    void RestoreSteppedPoses();
    // The pose a body is drawn at for this blend (world units; radians).
    static bool DrawPose(const BodyProxy2D& bp, float blend, b2Vec2& position, float& angle);

    b2World& box2d() { return world_; }
    // The collider a fixture belongs to; nullptr for merged wall runs.
    static Collider2D* ColliderOf(const b2Fixture* f);
    static ColliderProxy2D* ProxyOf(const b2Fixture* f);

    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int groundBodyCount() const { return static_cast<int>(grounds_.size()); }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int mergedRunCount() const { return merger_.runCount(); }
    int mergedRunFixtureCount() const { return merger_.fixtureCount(); }
    long buildCount() const { return builds_; }

    // Solid static wall boxes go to the wall index (the default) or, switched off, each
    // become a fixture as any other collider: the reference the tests compare against.
    // Every collider is rebuilt at the next flush.
    void SetIndexWalls(bool on);
    bool indexWalls() const { return indexWalls_; }
    WallIndex2D& walls() { return walls_; }

    // Pose of a transform in the plane: position and angle about the depth axis (radians).
    static b2Vec2 PlanarPosition(const Transform& t);
    static float PlanarAngle(const Transform& t);

private:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;

    void Adopt();
    void ProcessDirtyBodies();
    void SyncTransforms();
    // Adds to moved_ the colliders at and below `t` whose transforms may have changed
    // since the last sync; `ancestorMoved` when a transform above did.
    void GatherMoved(const Transform& t, bool ancestorMoved);
    // Rebuilds a collider's fixtures later when its transform moved it on its body.
    void Follow(ColliderProxy2D& cp);
    // Lagging colliders on the layers of `mask`, and on layers that now meet others, follow.
    void CatchUp(std::uint32_t mask);
    // The colliders marked dirty are built anew (ColliderIntake2D).
    void ProcessDirtyColliders();
    void DropStaticMoves();
    void CheckLayers();
    void ApplyMoves();
    void WriteBack();

    void EnsureBody(BodyProxy2D& bp);
    // The body of the registered Rigidbody2D on `t`'s own object, made if need be; or nullptr.
    BodyProxy2D* BodyOn(Transform& t);
    BodyProxy2D* ResolveBody(Collider2D& c);
    BodyProxy2D* ResolveBodyFrom(Transform* t);
    // ResolveBody for a built collider now on `have` (nullptr: static), skipping the
    // walk up the hierarchy where nothing it depends on changed.
    BodyProxy2D* CurrentBody(ColliderProxy2D& cp, BodyProxy2D* have);
    BodyProxy2D& GroundWithRoom();
    // Moves the collider's membership to `target` (nullptr: none), fixtures gone.
    void MoveToBody(ColliderProxy2D& cp, BodyProxy2D* target);
    void DestroyFixtures(ColliderProxy2D& cp);
    // `shapes` and `toWorld`, when given, are the collider's outline and its map to the
    // world, already made.
    void BuildFixtures(ColliderProxy2D& cp, const std::vector<ColliderShape2D>* shapes = nullptr,
                       const ShapeTransform2D* toWorld = nullptr);
    // A wall box on the indexed ground: its convex outline (`count` points in its own
    // space, mapped by `toWorld`; `world`, when given, the same points mapped already)
    // goes to the wall index instead of a fixture.
    void IndexWall(ColliderProxy2D& cp, const Vec2* points, const Vec2* world, int count,
                   const ShapeTransform2D& toWorld);
    // A wall's points in body space, waiting to be welded and indexed.
    struct PendingWall {
        ColliderProxy2D* cp;
        b2Vec2 points[b2_maxPolygonVertices];
        int count;
        bool mirrored;  // reversed to counter-clockwise when welded
    };
    void InsertWall(PendingWall& w);
    void StartWallJob();
    void FinishWallJob();
    void MarkMass(BodyProxy2D& bp);
    void ApplyMass(BodyProxy2D& bp);
    void MarkSubtreeColliders(GameObject& root);
    static ShapeTransform2D RelativeTo(const BodyProxy2D& bp, const Transform& t);
    static ShapeTransform2D RelativeTo(const BodyProxy2D& bp, const ShapeTransform2D& toWorld);

    friend class ColliderIntake2D;
    friend class IntakeCache2D;

    b2World world_;
    ColliderProxyPool2D proxies_;
    std::vector<ColliderProxy2D*> colliders_;  // registered, from proxies_
    std::vector<std::unique_ptr<BodyProxy2D>> bodies_;    // one per Rigidbody2D
    std::vector<std::unique_ptr<BodyProxy2D>> grounds_;   // shared static bodies
    CarrierBodies2D carriers_;                             // one static body per moving collider
    BodyProxy2D* openGround_ = nullptr;                    // where the next static collider goes
    std::vector<ColliderProxy2D*> dirtyColliders_;
    std::vector<ColliderProxy2D*> moved_;  // scratch of SyncTransforms
    ColliderIntake2D intake_{*this};
    std::vector<BodyProxy2D*> dirtyBodies_;
    std::vector<BodyProxy2D*> massDirty_;
    std::vector<BodyProxy2D*> moves_;
    std::vector<TriggerEvent2D> events_;
    WallMerger2D merger_;
    ComponentCast2D<Collider2D> asCollider_;
    ComponentCast2D<Rigidbody2D> asRigidbody_;
    ComponentCast2D<BoxCollider2D> asBox_;
    WallIndex2D walls_;
    BodyProxy2D wallGround_;
    bool indexWalls_ = true;
    // Walls of a bulk intake, indexed on a worker (see StartWallJob).
    bool deferWalls_ = false;
    std::vector<PendingWall> pendingWalls_;
    WorkerJob wallJob_;
    // The sensors' overlaps with indexed walls, which Box2D cannot see; after Box2D's own.
    WallTouches2D wallTouches_;
    std::uint64_t seenChangeCount_ = ~0ull;
    std::uint64_t seenMatrixVersion_ = 0;
    std::uint64_t seenLayerChanges_ = ~0ull;  // never: the first step looks at all
    std::uint64_t nextSerial_ = 0;
    long builds_ = 0;
    std::uint64_t bodyChanges_ = 0;  // Rigidbody2D added or removed
    bool adopted_ = false;
};

}  // namespace eng
