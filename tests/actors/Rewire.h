// Test helper: changes part of a player controller's wiring, the way the scene builder hands it over.
#pragma once

#include "actors/Control2D.h"

namespace testing_support {

template <class Change>
void Rewire(Control2D& pc, Change change) {
    Control2DWiring wiring = pc.wiring();
    change(wiring);
    pc.Wire(wiring);
}

}  // namespace testing_support
