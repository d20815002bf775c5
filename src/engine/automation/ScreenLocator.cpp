// The screen locator: colliders first, then UI rectangles. It lives with the script
// driver so that physics never needs the camera and the UI never needs the scripts.
#include "engine/automation/ScreenLocator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRect.h"

namespace eng {
namespace {

// Finds the screen point where an object can be pointed at. Locate tries the centre of the first
// active collider, seen through the main camera, and falls back to the centre of the UI rectangle.
// The named lookups build on it, using Locate to choose among objects that share a name.
std::optional<Vec2> LocateCollider(GameObject& o) {
    for (Collider2D* c : o.GetComponents<Collider2D>()) {
        if (!c->isActiveAndEnabled()) continue;
        Camera* camera = Camera::main();
        // Without a camera no other collider could be projected either, so the search ends and
        // Locate goes on to the UI rectangle.
        if (!camera) return std::nullopt;
        Vec2 centre = c->bounds().center();
        // Collider bounds are flat, so the depth comes from the object's own transform.
        Vec3 screen = camera->WorldToScreenPoint({centre.x, centre.y, o.transform().position().z});
        return Vec2{screen.x, screen.y};
    }
    return std::nullopt;
}

std::optional<Vec2> LocateRect(GameObject& o) {
    const UIRect* r = o.GetComponent<UIRect>();
    if (!r || !r->canvas()) return std::nullopt;
    return r->ScreenBox().center();
}

}  // namespace

std::optional<Vec2> ScreenLocator::Locate(GameObject& object) {
    if (auto p = LocateCollider(object)) return p;
    return LocateRect(object);
}

std::optional<Vec2> ScreenLocator::LocateNamed(Scene& scene, std::string_view name, int w, int h) {
    GameObject* o = FindNamed(scene, name, w, h);
    return o ? Locate(*o) : std::nullopt;
}

GameObject* ScreenLocator::FindNamed(Scene& scene, std::string_view name, int w, int h) {
    GameObject* first = nullptr;
    for (GameObject* o : scene.FindAll(name)) {
        auto p = Locate(*o);
        if (!p) continue;
        // Remembered as a fallback: if no match is on screen, the first one with a position is
        // returned, and null if none has one.
        if (!first) first = o;
        if (OnScreen(*p, w, h)) return o;
    }
    return first;
}

}  // namespace eng
