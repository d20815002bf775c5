// Where an object appears on the screen, asked by scripted taps. Engine areas that know
// an object's on-screen shape (colliders, UI rectangles) register a locator.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/Math.h"

namespace eng {

class GameObject;

class ScreenLocator {
public:
    using Fn = std::function<std::optional<Vec2>(GameObject&)>;
    // Lower priorities are asked first: colliders 0, UI rectangles 10, position 100.
    static void Register(int priority, Fn fn);
    static void ClearAll();
    // The screen point (pixels, bottom-left origin) of the object's centre, or nothing.
    static std::optional<Vec2> Locate(GameObject& object);
};

}  // namespace eng
