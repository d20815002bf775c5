// Position, rotation and scale of an object, relative to its parent, with the hierarchy.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat r);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    void SetLocalScale(Vec3 s);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    Vec3 lossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    // Moves by `delta`, in world axes or in this object's own axes.
    void Translate(Vec3 delta, bool selfSpace = true);

    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().InverseAffine(); }
    Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world pose is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_[i]; }
    const std::vector<Transform*>& children() const { return children_; }
    // The direct child with that object name, or nullptr.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform* ancestor) const;

    // Grows whenever this transform or one of its ancestors moves; engine areas that
    // mirror transforms (physics bodies) compare it to know when to follow.
    std::uint64_t WorldVersion() const;
    // Grows with every change of any transform; a mirror that saw the same count last
    // time can skip looking at each of its transforms.
    static std::uint64_t ChangeCount();
    // Grows whenever any transform gets a new parent.
    static std::uint64_t ParentChangeCount();
    // The count at the last change of this transform alone, and the newest change of it
    // or any transform below it: a mirror that saw count c can skip every subtree whose
    // SubtreeVersion is not above c, and must look at all of one whose OwnVersion is.
    std::uint64_t OwnVersion() const { return version_; }
    std::uint64_t SubtreeVersion() const { return subtreeVersion_; }

private:
    friend class GameObject;
    friend class Scene;
    void Touch();
    void DetachFromParent();
    // True when this transform and every one above it are the identity.
    bool LeavesPointsInPlace() const;
    // True when this transform and every one above it are unturned.
    bool Unturned() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    std::uint64_t version_ = 0;
    std::uint64_t subtreeVersion_ = 0;
    // The world matrix as last made, and one more than the change count then: it holds
    // while no transform on the way to the root changed since. Physics and drawing ask
    // for the same matrices many times a frame. Main thread only, like the scene.
    mutable Mat4 world_;
    mutable std::uint64_t worldMadeAt_ = 0;
};

}  // namespace eng
