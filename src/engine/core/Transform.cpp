// Transform arithmetic and the parent-child links.
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"

namespace eng {
namespace {
// Stores each pose relative to the parent and derives world values by climbing the parent links.
// Setters write local values and call Touch, which stamps the transform from a counter shared by
// all of them; localToWorldMatrix compares those stamps with the moment its cached matrix was made
// and rebuilds through the parent when one is newer. World setters first convert into the parent's
// space. Code that writes a local field directly must call Touch afterwards, or cached matrices go
// stale.
std::uint64_t g_versionCounter = 0;
std::uint64_t g_parentChanges = 0;
}

void Transform::Touch() {
    version_ = ++g_versionCounter;
    // Only ancestors are marked, not descendants: those notice the change when WorldVersion climbs
    // past this transform.
    for (Transform* t = this; t && t->subtreeVersion_ != version_; t = t->parent_) t->subtreeVersion_ = version_;
}

std::uint64_t Transform::ChangeCount() { return g_versionCounter; }

std::uint64_t Transform::ParentChangeCount() { return g_parentChanges; }

std::uint64_t Transform::WorldVersion() const {
    // With an own version of 5 and a parent at 9 the result is 9.
    std::uint64_t v = version_;
    for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
    return v;
}

void Transform::SetLocalPosition(Vec3 p) { localPosition_ = p; Touch(); }
void Transform::SetLocalRotation(Quat r) { localRotation_ = r; Touch(); }
void Transform::SetLocalScale(Vec3 s) { localScale_ = s; Touch(); }

Mat4 Transform::localToWorldMatrix() const {
    // A matrix made at count 7 stores 8, so versions up to 7 pass, and the next change, numbered
    // 8, fails the test. The initial 0 fails for any version, which forces the first build.
    if (WorldVersion() < worldMadeAt_) return world_;
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldMadeAt_ = g_versionCounter + 1;
    return world_;
}

Vec3 Transform::position() const {
    return parent_ ? parent_->localToWorldMatrix().MultiplyPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Scales multiply axis by axis and rotations are left out, so below a turned, unevenly scaled
    // parent this can differ from the scale in the matrix.
    for (const Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale_);
    return s;
}

bool Transform::LeavesPointsInPlace() const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t->localPosition_ != Vec3{} || t->localRotation_ != Quat::Identity() || t->localScale_ != Vec3::One())
            return false;
    return true;
}

void Transform::SetPosition(Vec3 world) {
    // Below a parent at the origin (a maze's thousands of tiles) no matrix is needed.
    localPosition_ = parent_ && !parent_->LeavesPointsInPlace() ? parent_->worldToLocalMatrix().MultiplyPoint(world) : world;
    Touch();
}

namespace {
// (+0, +0, +0, 1) bit for bit: the product below keeps exactly this under unturned parents.
bool IsExactIdentity(const Quat& q) {
    static constexpr Quat kIdentity = Quat::Identity();
    // A quaternion holding a -0 fails this test and takes the ordinary product.
    return std::memcmp(&q, &kIdentity, sizeof(Quat)) == 0;
}
}  // namespace

bool Transform::Unturned() const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t->localRotation_ != Quat::Identity()) return false;
    return true;
}

void Transform::SetRotation(Quat world) {
    // An unturned copy below unturned parents (a maze's thousands of tiles) needs no product.
    if (parent_ && !(IsExactIdentity(world) && parent_->Unturned())) world = parent_->rotation().Inverse() * world;
    localRotation_ = world;
    Touch();
}

void Transform::Translate(Vec3 delta, bool selfSpace) {
    // The delta is turned but not scaled, so its length stays in world units.
    SetPosition(position() + (selfSpace ? rotation() * delta : delta));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    // No version is below 0, so the next request rebuilds the matrix without the old parent.
    worldMadeAt_ = 0;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // A parent taken from below this transform would close a loop, and every climb to the root
    // would run forever.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // The world pose must be read before the links change, as all three calls climb through
    // parent_.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scale = lossyScale();
    bool wasRoot = parent_ == nullptr;
    ++g_parentChanges;
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
        // World scale 6 below a parent scale of 3 gives local 2; on an axis where the parent's
        // scale is 0 the world value is kept.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    }
    // Covers the scale written directly above, and the case where the local pose stays but the new
    // parent moves it in the world.
    Touch();
    owner_->OnParentChanged(wasRoot);
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : children_)
        if (c->owner_->name == name) return c;
    return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The climb starts at this transform, so it counts as a child of itself.
    for (const Transform* p = this; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

}  // namespace eng
