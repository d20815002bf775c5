// Tells the frame loop that a level is being built, so a window runs frames back to back.
#pragma once

namespace eng {

// A level builder marks every frame in which it still has work; the renderer then draws
// and presents only once per display refresh and the window does not wait for the
// display in between. The mark lapses by itself a frame after the last one, so a builder
// that stops or is destroyed midway cannot leave the loop running flat out.
class BuildPacing {
public:
    static void MarkBuilding();
    // True when the current or the previous frame was marked.
    static bool building();
    static void Reset();
};

}  // namespace eng
