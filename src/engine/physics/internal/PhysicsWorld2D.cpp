// Keeps Box2D in step with the scene: registration, deferred building of bodies and
// fixtures, following transforms moved by code, the fixed step, contact filtering and
// the recording of trigger overlaps.
#include "engine/physics/internal/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeapRoom.h"
#include "engine/core/Transform.h"
#include "engine/core/WorkerJob.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/internal/Box2DShapes2D.h"
#include "engine/physics/internal/DrawPoses2D.h"
#include "engine/physics/internal/IndexedList2D.h"
#include "engine/physics/internal/StaticMoveDrop2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTunables2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {
namespace {

// A collider whose map to its body changed by less than this (units, or scale factor)
// has not moved; float noise from recomputed matrices stays far below it.
constexpr float kRelativeEps = 1e-6f;

b2BodyType ToBox2D(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

PhysicsWorld2D::PhysicsWorld2D() : world_(b2Vec2(0, 0)) {
    world_.SetContactFilter(this);
    world_.SetContactListener(this);
    wallGround_.world = this;
    wallGround_.indexed = true;
    b2BodyDef def;
    wallGround_.body = world_.CreateBody(&def);
}

void PhysicsWorld2D::SetIndexWalls(bool on) {
    if (on == indexWalls_) return;
    indexWalls_ = on;
    for (auto& c : colliders_) MarkDirty(*c->collider);
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Components that outlive the world (templates never registered) must not call back.
    for (ColliderProxy2D* c : colliders_) c->collider->proxy_ = nullptr;
    for (auto& b : bodies_) b->rigidbody->proxy_ = nullptr;
    world_.SetContactListener(nullptr);
    world_.SetContactFilter(nullptr);
}

Collider2D* PhysicsWorld2D::ColliderOf(const b2Fixture* f) {
    ColliderProxy2D* p = ProxyOf(f);
    return p ? p->collider : nullptr;
}

ColliderProxy2D* PhysicsWorld2D::ProxyOf(const b2Fixture* f) {
    auto* owner = reinterpret_cast<FixtureOwner2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    if (!owner || owner->kind != FixtureOwner2D::Kind::Collider) return nullptr;
    return static_cast<ColliderProxy2D*>(owner);
}

b2Vec2 PhysicsWorld2D::PlanarPosition(const Transform& t) {
    Vec3 p = t.position();
    return {p.x, p.y};
}

float PhysicsWorld2D::PlanarAngle(const Transform& t) {
    Vec3 x = t.rotation() * Vec3{1, 0, 0};
    return std::atan2(x.y, x.x);
}

ShapeTransform2D PhysicsWorld2D::RelativeTo(const BodyProxy2D& bp, const Transform& t) {
    return RelativeTo(bp, ShapeTransform2D::FromMatrix(t.localToWorldMatrix()));
}

ShapeTransform2D PhysicsWorld2D::RelativeTo(const BodyProxy2D& bp, const ShapeTransform2D& toWorld) {
    const b2Transform& xf = bp.body->GetTransform();
    // Thousands of walls are built on one ground body in a flush: its inverse pose is
    // made once for each place the body is at.
    if (!bp.inverseKnown || std::memcmp(&bp.inverseOf, &xf, sizeof xf) != 0) {
        bp.inverse = ShapeTransform2D::Pose({xf.p.x, xf.p.y}, xf.q.GetAngle()).Inverse();
        bp.inverseOf = xf;
        bp.inverseKnown = true;
    }
    return bp.inverse * toWorld;
}

// ---- Registration --------------------------------------------------------------------

void PhysicsWorld2D::Expect(size_t colliders) {
    proxies_.Expect(colliders);
    HeapRoom::Expect(colliders_, colliders);
    HeapRoom::Expect(dirtyColliders_, colliders);
    HeapRoom::Expect(pendingWalls_, colliders);
    walls_.Expect(colliders);
}

void PhysicsWorld2D::Add(Collider2D& c) {
    if (c.proxy_) return;
    ColliderProxy2D* p = proxies_.Take();
    p->world = this;
    p->collider = &c;
    p->owner = &c.gameObject();
    p->serial = nextSerial_++;
    p->index = colliders_.size();
    c.proxy_ = p;
    colliders_.push_back(p);
    MarkDirty(c);
}

void PhysicsWorld2D::Remove(Collider2D& c) {
    ColliderProxy2D* cp = c.proxy_;
    if (!cp) return;
    MoveToBody(*cp, nullptr);
    // Left as a gap: a cleared maze removes thousands of dirty colliders at once.
    if (cp->dirty && cp->dirtySlot < dirtyColliders_.size() && dirtyColliders_[cp->dirtySlot] == cp)
        dirtyColliders_[cp->dirtySlot] = nullptr;
    c.proxy_ = nullptr;
    EraseIndexed(colliders_, *cp);
    carriers_.Forget(*cp);
    proxies_.Give(cp);
}

void PhysicsWorld2D::MarkDirty(Collider2D& c) {
    ColliderProxy2D* cp = c.proxy_;
    if (!cp || cp->dirty) return;
    cp->dirty = true;
    cp->dirtySlot = dirtyColliders_.size();
    dirtyColliders_.push_back(cp);
}

void PhysicsWorld2D::Add(Rigidbody2D& rb) {
    if (rb.proxy_) return;
    ++bodyChanges_;
    auto p = std::make_unique<BodyProxy2D>();
    p->world = this;
    p->rigidbody = &rb;
    p->owner = &rb.gameObject();
    p->index = bodies_.size();
    rb.proxy_ = p.get();
    bodies_.push_back(std::move(p));
    MarkDirty(rb);
    if (rb.pendingRotation_ || rb.pendingPosition_) QueueMove(rb);
    // Colliders here and below may have been static so far; they join this body.
    MarkSubtreeColliders(rb.gameObject());
}

void PhysicsWorld2D::Remove(Rigidbody2D& rb) {
    BodyProxy2D* bp = rb.proxy_;
    if (!bp) return;
    ++bodyChanges_;
    for (ColliderProxy2D* cp : std::vector<ColliderProxy2D*>(bp->colliders)) {
        MoveToBody(*cp, nullptr);
        MarkDirty(*cp->collider);
    }
    merger_.Drop(bp->reach);
    if (bp->body) {
        // The body keeps its motion on the component in case it is made again.
        rb.velocity_ = {bp->body->GetLinearVelocity().x, bp->body->GetLinearVelocity().y};
        rb.angularVelocity_ = bp->body->GetAngularVelocity() * kRad2Deg;
        world_.DestroyBody(bp->body);
    }
    EraseValue(dirtyBodies_, bp);
    EraseValue(massDirty_, bp);
    EraseValue(moves_, bp);
    rb.proxy_ = nullptr;
    EraseIndexed(bodies_, *bp);
}

void PhysicsWorld2D::MarkDirty(Rigidbody2D& rb) {
    BodyProxy2D* bp = rb.proxy_;
    if (!bp || bp->dirty) return;
    bp->dirty = true;
    dirtyBodies_.push_back(bp);
}

void PhysicsWorld2D::QueueMove(Rigidbody2D& rb) {
    BodyProxy2D* bp = rb.proxy_;
    if (!bp || bp->moveQueued) return;
    bp->moveQueued = true;
    moves_.push_back(bp);
}

void PhysicsWorld2D::MarkSubtreeColliders(GameObject& root) {
    for (Collider2D* c : root.GetComponentsInChildren<Collider2D>(true)) MarkDirty(*c);
}

void PhysicsWorld2D::ApplySettings(Rigidbody2D& rb) {
    BodyProxy2D* bp = rb.proxy_;
    if (!bp || !bp->body || world_.IsLocked()) return;
    b2Body* b = bp->body;
    if (b->GetType() != ToBox2D(rb.bodyType_)) b->SetType(ToBox2D(rb.bodyType_));
    b->SetLinearDamping(rb.drag_);
    b->SetAngularDamping(rb.angularDrag_);
    b->SetGravityScale(rb.gravityScale_);
    b->SetFixedRotation(rb.freezeRotation_);
    ApplyMass(*bp);
}

// ---- Bringing Box2D in line with the scene --------------------------------------------

void PhysicsWorld2D::Flush() {
    if (world_.IsLocked()) return;
    if (!adopted_) Adopt();
    ProcessDirtyBodies();
    SyncTransforms();
    ProcessDirtyColliders();
    try {
        merger_.Rebuild(world_);
    } catch (...) {
        FinishWallJob();
        throw;
    }
    FinishWallJob();
    walls_.Compact();
    DropStaticMoves();  // remade wall runs
    std::vector<BodyProxy2D*> masses;
    masses.swap(massDirty_);
    for (BodyProxy2D* bp : masses) {
        bp->massDirty = false;
        ApplyMass(*bp);
    }
}

void PhysicsWorld2D::FlushFor(std::uint32_t layerMask) {
    Flush();
    CatchUp(layerMask);
}

void PhysicsWorld2D::CatchUp(std::uint32_t mask) {
    if (!carriers_.anyLagging() || world_.IsLocked()) return;
    const std::vector<ColliderProxy2D*>& due = carriers_.TakeDue(mask);
    if (due.empty()) return;
    for (ColliderProxy2D* cp : due) Follow(*cp);
    if (!dirtyColliders_.empty()) Flush();  // a change of scale or shear: new shapes
}

void PhysicsWorld2D::Adopt() {
    // Components attached before this system existed register now.
    adopted_ = true;
    Engine* engine = Engine::current();
    if (!engine) return;
    engine->scene().ForEach([&](GameObject& o) {
        if (o.destroyPending()) return;
        for (auto& c : o.components()) {
            if (c->destroyPending()) continue;
            if (auto* rb = asRigidbody_(c.get())) Add(*rb);
            else if (auto* col = asCollider_(c.get())) Add(*col);
        }
    });
}

void PhysicsWorld2D::EnsureBody(BodyProxy2D& bp) {
    if (bp.body || !bp.rigidbody) return;
    Rigidbody2D& rb = *bp.rigidbody;
    const Transform& t = bp.owner->transform();
    b2BodyDef def;
    def.type = ToBox2D(rb.bodyType_);
    def.position = PlanarPosition(t);
    def.angle = PlanarAngle(t);
    def.linearVelocity = {rb.velocity_.x, rb.velocity_.y};
    def.angularVelocity = rb.angularVelocity_ * kDeg2Rad;
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = rb.freezeRotation_;
    def.awake = !rb.asleep_;
    def.enabled = rb.isActiveAndEnabled();
    bp.body = world_.CreateBody(&def);
    bp.lastPosition = def.position;
    bp.lastAngle = def.angle;
    bp.version = t.WorldVersion();
    if (rb.pendingForce_.SqrLength() > 0) bp.body->ApplyForceToCenter({rb.pendingForce_.x, rb.pendingForce_.y}, true);
    if (rb.pendingTorque_ != 0) bp.body->ApplyTorque(rb.pendingTorque_, true);
    rb.pendingForce_ = {};
    rb.pendingTorque_ = 0;
    MarkMass(bp);
}

void PhysicsWorld2D::ProcessDirtyBodies() {
    std::vector<BodyProxy2D*> list;
    list.swap(dirtyBodies_);
    for (BodyProxy2D* bp : list) {
        bp->dirty = false;
        EnsureBody(*bp);
        bool enabled = bp->rigidbody->isActiveAndEnabled();
        if (bp->body->IsEnabled() != enabled) bp->body->SetEnabled(enabled);
    }
}

void PhysicsWorld2D::SyncTransforms() {
    if (Transform::ChangeCount() == seenChangeCount_) return;
    auto follow = [](BodyProxy2D& bp) {
        if (!bp.body) return;
        const Transform& t = bp.owner->transform();
        std::uint64_t v = t.WorldVersion();
        if (v == bp.version) return;
        bp.version = v;
        b2Vec2 p = PlanarPosition(t);
        float a = PlanarAngle(t);
        if (p == bp.lastPosition && a == bp.lastAngle) return;
        bp.body->SetTransform(p, a);
        bp.lastPosition = p;
        bp.lastAngle = a;
        if (bp.body->GetType() != b2_staticBody) bp.body->SetAwake(true);
    };
    for (auto& bp : bodies_) follow(*bp);
    // Only the colliders below transforms changed since the last look; in the order of
    // registration, as a walk over all of them would mark them.
    moved_.clear();
    if (Engine* engine = Engine::current(); engine && seenChangeCount_ != ~0ull) {
        for (GameObject* root : engine->scene().roots()) GatherMoved(root->transform(), false);
        std::sort(moved_.begin(), moved_.end(),
                  [](const ColliderProxy2D* a, const ColliderProxy2D* b) { return a->index < b->index; });
    } else {
        moved_.insert(moved_.end(), colliders_.begin(), colliders_.end());
    }
    for (ColliderProxy2D* cp : moved_) {
        if (!CarrierBodies2D::MayLag(*cp)) Follow(*cp);
        else carriers_.Lag(*cp);
    }
    seenChangeCount_ = Transform::ChangeCount();
}

void PhysicsWorld2D::GatherMoved(const Transform& t, bool ancestorMoved) {
    const bool moved = ancestorMoved || t.OwnVersion() > seenChangeCount_;
    // Colliders not built yet, or rebuilt at this flush anyway, have nothing to follow.
    if (moved)
        for (auto& c : t.gameObject().components())
            if (auto* col = asCollider_(c.get());
                col && col->proxy_ && col->proxy_->world == this && col->proxy_->body && !col->proxy_->dirty)
                moved_.push_back(col->proxy_);
    for (const Transform* child : t.children())
        if (moved || child->SubtreeVersion() > seenChangeCount_) GatherMoved(*child, moved);
}

void PhysicsWorld2D::Follow(ColliderProxy2D& cp) {
    if (!cp.body || cp.dirty) return;
    const Transform& t = cp.collider->transform();
    std::uint64_t v = t.WorldVersion();
    if (v == cp.version) return;
    cp.version = v;
    BodyProxy2D* have = cp.body->rigidbody ? cp.body : nullptr;
    BodyProxy2D* want = CurrentBody(cp, have);
    if (want != have) {  // re-parented onto or off a body
        MarkDirty(*cp.collider);
        return;
    }
    if (RelativeTo(*cp.body, t).Near(cp.relative, kRelativeEps)) return;
    if (cp.body->carrier) {
        // Its carrier follows; only a change of scale or shear still needs new shapes.
        CarrierBodies2D::Place(*cp.body, t);
        if (RelativeTo(*cp.body, t).Near(cp.relative, kRelativeEps)) return;
    } else if (!have) {
        CarrierBodies2D::NoteMove(cp);
    }
    // Ground fixtures are in world coordinates, so any move of a static collider counts.
    MarkDirty(*cp.collider);
}

BodyProxy2D* PhysicsWorld2D::CurrentBody(ColliderProxy2D& cp, BodyProxy2D* have) {
    // On its body's own object it stays until the body goes, which rebuilds it anyway.
    if (have && have->owner == cp.owner) return have;
    // Static, and neither the hierarchy nor the bodies changed since it found none.
    if (!have && cp.noBodyParents == Transform::ParentChangeCount() && cp.noBodyBodies == bodyChanges_) return nullptr;
    BodyProxy2D* want = ResolveBody(*cp.collider);
    if (!want) {
        cp.noBodyParents = Transform::ParentChangeCount();
        cp.noBodyBodies = bodyChanges_;
    }
    return want;
}

BodyProxy2D* PhysicsWorld2D::ResolveBody(Collider2D& c) { return ResolveBodyFrom(&c.transform()); }

BodyProxy2D* PhysicsWorld2D::ResolveBodyFrom(Transform* from) {
    for (Transform* t = from; t; t = t->parent())
        if (BodyProxy2D* bp = BodyOn(*t)) return bp;
    return nullptr;
}

BodyProxy2D* PhysicsWorld2D::BodyOn(Transform& t) {
    // Walks the components in place: thousands of wall colliders ask this in one flush.
    for (const auto& component : t.gameObject().components()) {
        if (component->destroyPending()) continue;
        auto* rb = asRigidbody_(component.get());
        if (rb && rb->proxy_) {
            EnsureBody(*rb->proxy_);
            return rb->proxy_;
        }
    }
    return nullptr;
}

BodyProxy2D& PhysicsWorld2D::GroundWithRoom() {
    const int cap = PhysicsTunables2D::kFixturesPerGround;
    if (openGround_ && openGround_->fixtureCount < cap) return *openGround_;
    for (auto& g : grounds_)
        if (g->fixtureCount < cap / 2) return *(openGround_ = g.get());
    auto g = std::make_unique<BodyProxy2D>();
    g->world = this;
    g->index = grounds_.size();
    b2BodyDef def;
    g->body = world_.CreateBody(&def);
    openGround_ = g.get();
    grounds_.push_back(std::move(g));
    return *openGround_;
}

void PhysicsWorld2D::DestroyFixtures(ColliderProxy2D& cp) {
    if (cp.merge.member) merger_.Leave(cp);
    if (cp.wallSlot != ColliderProxy2D::kNoWall) {
        walls_.Remove(cp.wallSlot);
        cp.wallSlot = ColliderProxy2D::kNoWall;
    }
    if (cp.body && cp.body->body)
        for (b2Fixture* f : cp.fixtures) cp.body->body->DestroyFixture(f);
    if (cp.body) cp.body->fixtureCount -= static_cast<int>(cp.fixtures.size());
    cp.fixtures.clear();
    if (cp.body && cp.body->rigidbody) MarkMass(*cp.body);
}

void PhysicsWorld2D::MoveToBody(ColliderProxy2D& cp, BodyProxy2D* target) {
    DestroyFixtures(cp);
    if (cp.body == target) return;
    if (BodyProxy2D* old = cp.body; old && old->rigidbody) EraseValue(old->colliders, &cp);
    if (BodyProxy2D* old = cp.body; old && old->carrier) carriers_.Release(old, world_);
    cp.body = target;
    if (target && target->rigidbody) target->colliders.push_back(&cp);
}

void PhysicsWorld2D::DropStaticMoves() {
    // Box2D removes a destroyed proxy from its list of proxies moved since the last step
    // by a linear search, and pairs every listed proxy with all it overlaps; after a bulk
    // build that list is long and almost all static. Static proxies leave it.
    StaticMoveDrop drop{&world_, PhysicsTunables2D::kBulkChange};
    const_cast<b2ContactManager&>(world_.GetContactManager()).m_broadPhase.UpdatePairs(&drop);
}

void PhysicsWorld2D::ProcessDirtyColliders() {
    std::vector<ColliderProxy2D*> list;
    list.swap(dirtyColliders_);
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    bool bulk = list.size() > static_cast<size_t>(PhysicsTunables2D::kBulkChange);
    if (bulk) DropStaticMoves();
    // All removals before all additions, so no removal searches past the new proxies.
    for (ColliderProxy2D* cp : list) DestroyFixtures(*cp);
    walls_.Compact();  // the slots of the walls rebuilt below are free again
    if (bulk) {
        walls_.Reserve(list.size());
        deferWalls_ = true;
    }
    intake_.Take(list);
    if (bulk) {
        StartWallJob();
        DropStaticMoves();  // the wall runs are remade next, removing many proxies
    }
}

void PhysicsWorld2D::IndexWall(ColliderProxy2D& cp, const Vec2* points, const Vec2* world, int count,
                               const ShapeTransform2D& toWorld) {
    ++builds_;
    Collider2D& c = *cp.collider;
    cp.relative = RelativeTo(*cp.body, toWorld);
    cp.version = c.transform().WorldVersion();
    cp.layer = c.gameObject().layer;
    if (count > b2_maxPolygonVertices) return;
    PendingWall w{&cp, {}, count, false};
    // The indexed ground stays at the origin unturned, so body space is the world and
    // the points mapped there already serve.
    const bool same = world && std::memcmp(&cp.relative, &toWorld, sizeof toWorld) == 0;
    const ShapeTransform2D& m = same ? toWorld : cp.relative;
    for (int i = 0; i < count; ++i) {
        const Vec2 q = same ? world[i] : m * points[i];
        w.points[i] = {q.x, q.y};
    }
    w.mirrored = m.Determinant() < 0;
    if (deferWalls_) pendingWalls_.push_back(w);
    else InsertWall(w);
}

void PhysicsWorld2D::InsertWall(PendingWall& w) {
    b2Vec2 p[b2_maxPolygonVertices];
    int n = 0;
    if (Box2DShapes2D::SmallPolygon(w.points, w.count, w.mirrored, p, n)) w.cp->wallSlot = walls_.Insert(*w.cp, p, n);
}

// A level's walls go into the index on a worker while this thread remakes the wall
// runs; nothing else touches the index or the walls' slots until FinishWallJob.
void PhysicsWorld2D::StartWallJob() {
    deferWalls_ = false;
    if (pendingWalls_.empty()) return;
    wallJob_.Start([this] {
        for (PendingWall& w : pendingWalls_) InsertWall(w);
    });
}

void PhysicsWorld2D::FinishWallJob() {
    if (!wallJob_.pending()) return;
    wallJob_.Finish();
    pendingWalls_.clear();
}

void PhysicsWorld2D::BuildFixtures(ColliderProxy2D& cp, const std::vector<ColliderShape2D>* made,
                                   const ShapeTransform2D* toWorld) {
    Collider2D& c = *cp.collider;
    std::vector<ColliderShape2D> own;
    if (!made) c.Outline(own);
    const std::vector<ColliderShape2D>& shapes = made ? *made : own;
    if (cp.body->indexed) {  // a wall box: one polygon, held by the index
        const ShapeTransform2D map = toWorld ? *toWorld : ShapeTransform2D::FromMatrix(c.transform().localToWorldMatrix());
        if (shapes.size() == 1 && shapes[0].kind == ColliderShape2D::Kind::Polygon)
            IndexWall(cp, shapes[0].points.data(), nullptr, static_cast<int>(shapes[0].points.size()), map);
        return;
    }
    ++builds_;
    cp.relative = toWorld ? RelativeTo(*cp.body, *toWorld) : RelativeTo(*cp.body, c.transform());
    cp.version = c.transform().WorldVersion();
    cp.layer = c.gameObject().layer;

    b2FixtureDef fd;
    fd.friction = c.friction();
    fd.restitution = c.bounciness();
    fd.isSensor = c.isTrigger();
    fd.density = c.isTrigger() ? 0.0f : 1.0f;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<FixtureOwner2D*>(&cp));
    for (const auto& local : shapes) Box2DShapes2D::AddFixtures(local, cp.relative, *cp.body->body, fd, cp.fixtures);
    cp.body->fixtureCount += static_cast<int>(cp.fixtures.size());
    if (cp.body->rigidbody) MarkMass(*cp.body);
}

void PhysicsWorld2D::MarkMass(BodyProxy2D& bp) {
    if (bp.massDirty || !bp.rigidbody) return;
    bp.massDirty = true;
    massDirty_.push_back(&bp);
}

void PhysicsWorld2D::ApplyMass(BodyProxy2D& bp) {
    b2Body* b = bp.body;
    if (!b || !bp.rigidbody || b->GetType() != b2_dynamicBody) return;
    float mass = bp.rigidbody->mass_;
    // With density 1 the solid shapes' mass is their area; the density that gives the
    // wanted mass follows from it. Triggers weigh nothing.
    float area = 0;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        b2MassData md;
        f->GetShape()->ComputeMass(&md, 1.0f);
        area += md.mass;
    }
    if (area > 1e-9f) {
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->SetDensity(f->IsSensor() ? 0 : mass / area);
        b->ResetMassData();
    } else {
        b2MassData md;
        md.mass = mass;
        md.center = {0, 0};
        md.I = 0;
        b->SetMassData(&md);
    }
}

// ---- The step -------------------------------------------------------------------------

void PhysicsWorld2D::CheckLayers() {
    bool matrixChanged = Physics2D::matrixVersion() != seenMatrixVersion_;
    seenMatrixVersion_ = Physics2D::matrixVersion();
    if (!matrixChanged && LayerNumber::ChangeCount() == seenLayerChanges_) return;
    seenLayerChanges_ = LayerNumber::ChangeCount();
    // A tile carries several colliders in a row of the list: its layer is read once.
    const GameObject* lastOwner = nullptr;
    int lastLayer = 0;
    for (auto& p : colliders_) {
        ColliderProxy2D& cp = *p;
        if (cp.owner != lastOwner) {
            lastOwner = cp.owner;
            lastLayer = cp.owner->layer;
        }
        const int layer = lastLayer;
        if (layer == cp.layer && !matrixChanged) continue;
        bool layerChanged = layer != cp.layer;
        cp.layer = layer;
        if (cp.merge.member && layerChanged) MarkDirty(*cp.collider);  // its run changes group
        for (b2Fixture* f : cp.fixtures) f->Refilter();
    }
    if (matrixChanged) merger_.Refilter();
}

void PhysicsWorld2D::ApplyMoves() {
    std::vector<BodyProxy2D*> list;
    list.swap(moves_);
    for (BodyProxy2D* bp : list) {
        bp->moveQueued = false;
        Rigidbody2D& rb = *bp->rigidbody;
        if (!bp->body) continue;
        b2Vec2 p = bp->body->GetPosition();
        float a = bp->body->GetAngle();
        if (rb.pendingPosition_) p = {rb.pendingPosition_->x, rb.pendingPosition_->y};
        if (rb.pendingRotation_) a = *rb.pendingRotation_ * kDeg2Rad;
        rb.pendingPosition_.reset();
        rb.pendingRotation_.reset();
        // A sleeping body is turned where it lies; turning alone does not wake it.
        if (p != bp->body->GetPosition() || a != bp->body->GetAngle()) bp->body->SetTransform(p, a);
    }
}

void PhysicsWorld2D::WriteBack() {
    for (auto& p : bodies_) {
        BodyProxy2D& bp = *p;
        if (!bp.body || !bp.body->IsEnabled() || bp.body->GetType() == b2_staticBody) continue;
        b2Vec2 pos = bp.body->GetPosition();
        float angle = bp.body->GetAngle();
        if (pos == bp.lastPosition && angle == bp.lastAngle) continue;
        Transform& t = bp.owner->transform();
        if (pos != bp.lastPosition) t.SetPosition({pos.x, pos.y, t.position().z});
        if (angle != bp.lastAngle) t.SetRotation(Quat::AngleAxis(angle * kRad2Deg, {0, 0, 1}));
        bp.lastPosition = pos;
        bp.lastAngle = angle;
        bp.version = t.WorldVersion();
    }
    // Only the physics moved transforms since the flush before the step.
    seenChangeCount_ = Transform::ChangeCount();
}

bool PhysicsWorld2D::DrawPose(const BodyProxy2D& bp, float blend, b2Vec2& position, float& angle) {
    return DrawPoses2D::Pose(bp, blend, position, angle);
}

void PhysicsWorld2D::ApplyDrawPoses(float blend) { DrawPoses2D::Apply(bodies_, blend); }

void PhysicsWorld2D::RestoreSteppedPoses() { DrawPoses2D::Restore(bodies_); }

void PhysicsWorld2D::Step(float step) {
    if (world_.IsLocked()) return;
    CheckLayers();
    Flush();
    CatchUp(0);  // those whose layer meets another since they began to lag
    ApplyMoves();
    for (auto& p : bodies_) merger_.Follow(p->body, p->reach, step);
    DrawPoses2D::NoteStepStart(bodies_);
    // Box2D tests its contacts at the poses the step starts from; so do the walls.
    std::vector<TriggerEvent2D> wallEvents;
    wallTouches_.Find(bodies_, walls_, wallEvents);
    Vec2 g = Physics2D::gravity();
    world_.SetGravity({g.x, g.y});
    world_.Step(step, PhysicsTunables2D::kVelocityIterations, PhysicsTunables2D::kPositionIterations);
    events_.insert(events_.end(), wallEvents.begin(), wallEvents.end());
    WriteBack();
}

std::vector<TriggerEvent2D> PhysicsWorld2D::TakeTriggerEvents() {
    std::vector<TriggerEvent2D> out;
    out.swap(events_);
    return out;
}

// ---- Box2D callbacks (the world is locked: record only) ---------------------------------

bool PhysicsWorld2D::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    auto layerOf = [](b2Fixture* f, bool& run, bool& member) {
        auto* owner = reinterpret_cast<FixtureOwner2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
        run = owner && owner->kind == FixtureOwner2D::Kind::WallRun;
        member = false;
        if (run) return static_cast<WallRun2D*>(owner)->layer;
        auto* cp = static_cast<ColliderProxy2D*>(owner);
        if (!cp) return 0;
        member = cp->merge.member;
        return static_cast<int>(cp->collider->gameObject().layer);
    };
    bool runA, runB, memberA, memberB;
    int la = layerOf(fa, runA, memberA), lb = layerOf(fb, runB, memberB);
    // Merged walls block through their runs and meet triggers through their own boxes.
    if (runA && fb->IsSensor()) return false;
    if (runB && fa->IsSensor()) return false;
    if (memberA && !fb->IsSensor()) return false;
    if (memberB && !fa->IsSensor()) return false;
    return Physics2D::LayersCollide(la, lb);
}

void PhysicsWorld2D::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (a && b) events_.push_back({Handle<Collider2D>(a), Handle<Collider2D>(b)});
}

}  // namespace eng
