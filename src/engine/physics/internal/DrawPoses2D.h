// Moving bodies drawn blended between the last two steps: each body's pose at the start of
// a step is kept, its object moved to the blended pose before drawing and back to the
// stepped pose after. Internal to src/engine/physics.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <vector>

namespace eng {

struct BodyProxy2D;

class DrawPoses2D {
public:
    using Bodies = std::vector<std::unique_ptr<BodyProxy2D>>;

    // Keeps where each body starts the step about to be taken.
    static void NoteStepStart(Bodies& bodies);
    // The pose a body is drawn at for this blend (world units; radians); false where it
    // is drawn where it is.
    static bool Pose(const BodyProxy2D& bp, float blend, b2Vec2& position, float& angle);
    // Moves each moving body's object to its pose `blend` of the way from the start of
    // the last step to its end. Objects that code moved since the step stay where they are.
    static void Apply(Bodies& bodies, float blend);
    // Back to the poses the step left.
    static void Restore(Bodies& bodies);
};

}  // namespace eng
