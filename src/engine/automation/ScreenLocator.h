// Where an object appears on the screen, asked by scripted taps and the playtest bot.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace eng {

class GameObject;
class Scene;

class ScreenLocator {
public:
    // The screen point (pixels, bottom-left origin) of the object's centre: its first
    // enabled collider seen through the main camera, else its UI rectangle, else nothing.
    static std::optional<Vec2> Locate(GameObject& object);
    // The point of the active object with that name: when several bear it, the first in
    // hierarchy order whose centre lies on the screen (else the first located at all).
    static std::optional<Vec2> LocateNamed(Scene& scene, std::string_view name, int screenWidth, int screenHeight);
    // The object whose point LocateNamed gives, or nullptr.
    static GameObject* FindNamed(Scene& scene, std::string_view name, int screenWidth, int screenHeight);
    static bool OnScreen(Vec2 p, int screenWidth, int screenHeight) {
        return p.x >= 0 && p.y >= 0 && p.x < screenWidth && p.y < screenHeight;
    }
};

}  // namespace eng
