// The scene's costly recipes (atlases, sounds), started on workers before they are needed.
#pragma once

#include "engine/core/Prepared.h"

namespace scene {

// One slot per recipe and arguments: `MadeAhead<&PlayerArt::Paint>().Start()` as soon as
// the program knows it will build the scene, `MadeAhead<&PlayerArt::Paint>().Take()` in
// the builder that needs it. A builder that finds nothing started makes it there, as a
// test that builds the scene alone does; the result is the same either way.
template <auto Recipe, auto... Args>
auto& MadeAhead() {
    using T = decltype(Recipe(Args...));
    static eng::Prepared<T> slot([] { return Recipe(Args...); });
    return slot;
}

}  // namespace scene
