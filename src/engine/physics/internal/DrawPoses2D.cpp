// The blended draw poses of moving bodies.
#include "engine/physics/internal/DrawPoses2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/internal/BodyProxy2D.h"

namespace eng {

void DrawPoses2D::NoteStepStart(Bodies& bodies) {
    for (auto& p : bodies) {
        BodyProxy2D& bp = *p;
        if (!bp.body) continue;
        bp.stepFrom = bp.body->GetPosition();
        bp.stepFromAngle = bp.body->GetAngle();
        bp.stepped = true;
    }
}

bool DrawPoses2D::Pose(const BodyProxy2D& bp, float blend, b2Vec2& position, float& angle) {
    if (!bp.body || !bp.stepped || !bp.owner || !bp.body->IsEnabled() || bp.body->GetType() == b2_staticBody)
        return false;
    // Moved by code since the step: the new place is where it is, not a path to blend.
    if (bp.owner->transform().WorldVersion() != bp.version) return false;
    const b2Vec2 to = bp.lastPosition;
    position = bp.stepFrom + blend * (to - bp.stepFrom);
    angle = bp.stepFromAngle + blend * (bp.lastAngle - bp.stepFromAngle);
    return position != to || angle != bp.lastAngle;
}

void DrawPoses2D::Apply(Bodies& bodies, float blend) {
    for (auto& p : bodies) {
        BodyProxy2D& bp = *p;
        b2Vec2 pos;
        float angle = 0;
        if (!Pose(bp, blend, pos, angle)) continue;
        Transform& t = bp.owner->transform();
        bp.steppedLocalPosition = t.localPosition();
        bp.steppedLocalRotation = t.localRotation();
        t.SetPosition({pos.x, pos.y, t.position().z});
        if (angle != bp.lastAngle) t.SetRotation(Quat::AngleAxis(angle * kRad2Deg, {0, 0, 1}));
        bp.drawPose = true;
    }
}

void DrawPoses2D::Restore(Bodies& bodies) {
    for (auto& p : bodies) {
        BodyProxy2D& bp = *p;
        if (!bp.drawPose) continue;
        bp.drawPose = false;
        Transform& t = bp.owner->transform();
        t.SetLocalPosition(bp.steppedLocalPosition);
        t.SetLocalRotation(bp.steppedLocalRotation);
        // Back where the step left it: not a move by code.
        bp.version = t.WorldVersion();
    }
}

}  // namespace eng
