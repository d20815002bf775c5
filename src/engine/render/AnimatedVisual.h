// What animation clips may drive on something drawn: its colour (with alpha) and its sprite frame.
#pragma once

#include "engine/core/Math.h"

namespace eng {

// Implemented by components that draw (sprite renderers, UI images and labels) so that
// the animation area can tint and flip them without knowing their types.
class AnimatedVisual {
public:
    virtual Color animatedColor() const = 0;
    virtual void SetAnimatedColor(Color c) = 0;
    // Shows entry `index` of the visual's frame list; false when it has no such frame.
    virtual bool SetAnimatedFrame(int index) { return false; }

protected:
    ~AnimatedVisual() = default;
};

}  // namespace eng
