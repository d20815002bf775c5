// What the player does this frame: fingers, the primary pointer, keys and the device tilt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;        // pixels, origin at the bottom-left corner, y up
    Vec2 deltaPosition;   // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Read side, for behaviours. The state changes only at the start of a frame.
class Input {
public:
    // Fingers on the screen this frame, in the order they went down; a finger lifted this
    // frame is still listed with phase Ended.
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // The primary pointer: the left mouse button or the first finger (finger 0). The
    // position also follows a mouse moved with no button held.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    // Wheel notches this frame, positive when turned away from the user; 0 without a wheel.
    static float mouseScrollDelta();

    // Keys by name: "space", "escape", "up", "down", "left", "right", "w", "a", "s", "d", ...
    static bool GetKeyDown(std::string_view key);
    static bool GetKey(std::string_view key);
    static bool GetKeyUp(std::string_view key);

    // The text typed this frame (UTF-8): accents, any script, what an input method composed.
    static const std::string& inputString();
    // A text entry is open: the system's text input runs, and keys type instead of
    // steering or taking screenshots.
    static void SetTextEntry(bool on);
    static bool textEntry();

    // Acceleration in g along the device axes (x right, y up, z out of the screen).
    static Vec3 acceleration();
};

}  // namespace eng
