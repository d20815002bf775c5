// A trigger overlap that began in the last step. Internal to src/engine/physics.
#pragma once

#include "engine/core/Object.h"

namespace eng {

class Collider2D;

struct TriggerEvent2D {
    Handle<Collider2D> a, b;
};

}  // namespace eng
