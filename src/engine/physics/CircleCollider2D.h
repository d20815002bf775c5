// A round collider: the shape of the player and the zombies.
#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

class CircleCollider2D : public Collider2D {
    TW_COMPONENT(CircleCollider2D)
public:
    explicit CircleCollider2D(float radius = 0.5f, Vec2 offset = {});

    // Radius in the object's own units; a non-uniform scale uses its larger axis.
    float radius() const { return radius_; }
    void SetRadius(float radius);

    void Outline(std::vector<ColliderShape2D>& out) const override;

protected:
    void DumpShape(nlohmann::json& out) const override;

private:
    float radius_;
};

}  // namespace eng
