// Drag, pinch, wheel and escape for the cube maze's view.
#include "cubemaze/CubeViewControl.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/input/Input.h"

// Turns input into a camera distance and a rotation of the target. Update looks at escape, then
// the wheel, then the touches, where two or more fingers zoom and a single moving one turns. Zoom
// changes the distance and places the camera again, while Turn leaves the camera alone.
void CubeViewControl::Start() { PlaceCamera(); }

void CubeViewControl::PlaceCamera() {
    eng::Transform& t = transform();
    t.SetPosition(t.forward() * -distance);
}

void CubeViewControl::Turn(eng::Vec2 pixels) {
    if (!target) return;
    eng::Transform& t = target->transform();
    // Sideways drags turn about the world's up axis, upward ones about the camera's right
    // axis, so the cube follows the finger whichever way it already faces.
    const eng::Quat yaw = eng::Quat::AngleAxis(-pixels.x * degreesPerPixel, eng::Vec3::Up());
    const eng::Quat pitch = eng::Quat::AngleAxis(pixels.y * degreesPerPixel, transform().right());
    // The new turns multiply from the left, so they act about world axes on top of the rotation
    // the cube already has.
    t.SetRotation(yaw * pitch * t.rotation());
}

void CubeViewControl::Zoom(float factor) {
    // Written as a negation so that NaN is refused along with zero and negative factors.
    if (!(factor > 0) || !std::isfinite(factor)) return;
    distance = std::clamp(distance * factor, minDistance, maxDistance);
    PlaceCamera();
}

void CubeViewControl::Update() {
    if (eng::Input::GetKeyDown("escape")) {
        eng::Application::Quit();
        return;
    }
    const float notches = eng::Input::mouseScrollDelta();
    // One notch away at 1.1 gives a factor of 1/1.1, so a distance of 20 becomes about 18.2.
    if (notches != 0) Zoom(std::pow(zoomPerNotch, -notches));

    const auto& touches = eng::Input::touches();
    int down = 0;
    const eng::Touch* fingers[2] = {nullptr, nullptr};
    for (const eng::Touch& touch : touches) {
        if (touch.phase == eng::TouchPhase::Ended || touch.phase == eng::TouchPhase::Canceled) continue;
        if (down < 2) fingers[down] = &touch;
        ++down;
    }
    if (down >= 2) {
        const float apart = eng::Vec2::Distance(fingers[0]->position, fingers[1]->position);
        // Fingers spreading apart bring the cube nearer.
        if (pinchPixels_ > 0 && apart > 0) Zoom(pinchPixels_ / apart);
        // The first frame of a pinch finds 0 here and only records the spread, so the zoom does
        // not jump.
        pinchPixels_ = apart;
        return;
    }
    pinchPixels_ = 0;
    if (down == 1 && fingers[0]->phase == eng::TouchPhase::Moved) Turn(fingers[0]->deltaPosition);
}

void CubeViewControl::Dump(nlohmann::json& out) const {
    out["distance"] = distance;
    if (target) {
        eng::Vec3 e = target->transform().eulerAngles();
        out["targetRotation"] = {e.x, e.y, e.z};
    }
}

void CubeViewControl::RemapReferences(const eng::CloneMap& map) { target.Remap(map); }
