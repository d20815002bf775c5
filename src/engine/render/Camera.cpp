// Orthographic projection between world units and screen pixels.
#include "engine/render/Camera.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {
namespace {
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cams;
    return cams;
}
}  // namespace

void Camera::OnAttached() { Registry().push_back(this); }
void Camera::OnDetached() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Camera*>& Camera::all() { return Registry(); }

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Registry()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::pixelWidth() const {
    Engine* e = Engine::current();
    return e ? static_cast<float>(e->screenWidth()) : 1280.0f;
}

float Camera::pixelHeight() const {
    Engine* e = Engine::current();
    return e ? static_cast<float>(e->screenHeight()) : 720.0f;
}

float Camera::aspect() const { return pixelWidth() / std::max(1.0f, pixelHeight()); }

float Camera::UnitsPerPixel() const { return 2.0f * orthographicSize / std::max(1.0f, pixelHeight()); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 local = transform().InverseTransformPoint(world);
    Vec3 scale = transform().lossyScale();
    local = Vec3::Scale(local, scale);  // the camera's own scale does not zoom
    float upp = UnitsPerPixel();
    return {local.x / upp + pixelWidth() * 0.5f, local.y / upp + pixelHeight() * 0.5f, local.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    float upp = UnitsPerPixel();
    Vec3 local{(screen.x - pixelWidth() * 0.5f) * upp, (screen.y - pixelHeight() * 0.5f) * upp, screen.z};
    Vec3 scale = transform().lossyScale();
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    local = {div(local.x, scale.x), div(local.y, scale.y), div(local.z, scale.z)};
    return transform().TransformPoint(local);
}

void Camera::Dump(nlohmann::json& out) const {
    out["orthographicSize"] = orthographicSize;
    out["depth"] = depth;
}

}  // namespace eng
