// Where an object appears on the screen, asked by scripted taps. Engine areas that know
// an object's on-screen shape (colliders, UI rectangles) register a locator.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace eng {

class GameObject;
class Scene;

class ScreenLocator {
public:
    using Fn = std::function<std::optional<Vec2>(GameObject&)>;
    // Lower priorities are asked first: colliders 0, UI rectangles 10, position 100.
    static void Register(int priority, Fn fn);
    static void ClearAll();
    // The screen point (pixels, bottom-left origin) of the object's centre, or nothing.
    static std::optional<Vec2> Locate(GameObject& object);
    // The point of the active object with that name: when several bear it, the first in
    // hierarchy order whose centre lies on the screen (else the first located at all).
    static std::optional<Vec2> LocateNamed(Scene& scene, std::string_view name, int screenWidth, int screenHeight);
};

}  // namespace eng
