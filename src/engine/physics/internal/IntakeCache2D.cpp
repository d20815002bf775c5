// The bodies and world maps an intake of colliders works out once for many.
#include "engine/physics/internal/IntakeCache2D.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/internal/PhysicsWorld2D.h"

namespace eng {

void IntakeCache2D::Clear() {
    bodyFor_ = nullptr;
    parentFor_ = nullptr;
    mapFor_ = nullptr;
    parentMapFor_ = nullptr;
}

BodyProxy2D* IntakeCache2D::Resolve(const ColliderProxy2D& cp) {
    bodyFor_ = cp.owner;
    Transform& t = cp.collider->transform();
    body_ = world_.BodyOn(t);
    if (body_ || !t.parent()) return body_;
    if (t.parent() != parentFor_) {
        parentFor_ = t.parent();
        parentBody_ = world_.ResolveBodyFrom(t.parent());
    }
    return body_ = parentBody_;
}

const ShapeTransform2D& IntakeCache2D::Map(const Transform& t) {
    if (!t.parent()) {
        map_ = ShapeTransform2D::FromMatrix(t.localToWorldMatrix());
    } else {
        if (t.parent() != parentMapFor_) {
            parentMapFor_ = t.parent();
            parentMatrix_ = t.parent()->localToWorldMatrix();
        }
        // As localToWorldMatrix multiplies it, with the parent's matrix made once.
        const Mat4 local = Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale());
        map_ = ShapeTransform2D::FromMatrix(parentMatrix_ * local);
    }
    mapFor_ = &t;
    return map_;
}

}  // namespace eng
