// A rectangle collider, centred on the offset, turned and scaled with its object.
#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

class BoxCollider2D : public Collider2D {
    TW_COMPONENT(BoxCollider2D)
public:
    explicit BoxCollider2D(Vec2 size = {1, 1}, Vec2 offset = {});

    // Full width and height in the object's own units; negative values count as positive.
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

    void Outline(std::vector<ColliderShape2D>& out) const override;
    // The outline's four corners, counter-clockwise from the lower left, in its object's
    // space: the outline without a heap copy, for walls built by the thousand.
    void Corners(Vec2 (&out)[4]) const;

protected:
    void DumpShape(nlohmann::json& out) const override;

private:
    Vec2 size_;
};

}  // namespace eng
