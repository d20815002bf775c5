// Orthographic projection between world units and screen pixels.
#include "engine/render/Camera.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {
namespace {
// Keeps a list of the attached cameras and converts between world positions and pixels for an
// orthographic view. Attaching and detaching maintain the list, which main() searches. The point
// conversions take the screen size from the current engine and count y upwards, while
// WorldToFrame, FrameToWorld and ViewBounds take a frame size from the caller and count y
// downwards.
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
        // A tagged camera wins wherever it stands in the list; the first enabled one is kept as a
        // fallback, and null comes back when none is enabled.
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

// With size 5 and 720 pixels this is 10 / 720, about 0.0139 units; a height of zero counts as 1.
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
    // An axis scaled to zero is left undivided, which avoids a division by zero.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    local = {div(local.x, scale.x), div(local.y, scale.y), div(local.z, scale.z)};
    return transform().TransformPoint(local);
}

namespace {
// Units per pixel for a frame h pixels tall.
float Upp(float size, int h) { return 2.0f * size / static_cast<float>(std::max(1, h)); }
}  // namespace

Affine2D Camera::WorldToFrame(int w, int h) const {
    // World to the camera's own axes (turn and position only), then to pixels.
    Mat4 pose = Mat4::TRS(transform().position(), transform().rotation(), Vec3::One());
    Affine2D toCamera = Affine2D::FromMat4(pose.InverseAffine());
    float k = 1.0f / Upp(orthographicSize, h);
    // y is negated because frame rows count downwards: with size 5 and h 720, k is 72, so a point
    // 1 unit above the camera lands at 360 - 72 = 288.
    Affine2D toPixels{k, 0, 0, -k, w * 0.5f, h * 0.5f};
    return toPixels * toCamera;
}

Affine2D Camera::FrameToWorld(int w, int h) const {
    Mat4 pose = Mat4::TRS(transform().position(), transform().rotation(), Vec3::One());
    float u = Upp(orthographicSize, h);
    // The inverse of WorldToFrame's toPixels, written out: pixel (0, 0) maps to the view's
    // top-left, (-w / 2 * u, h / 2 * u).
    Affine2D fromPixels{u, 0, 0, -u, -w * 0.5f * u, h * 0.5f * u};
    return Affine2D::FromMat4(pose) * fromPixels;
}

void Camera::ViewBounds(int w, int h, Vec2& min, Vec2& max) const {
    Affine2D m = FrameToWorld(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The box grows from one corner over the other three, since under a turned camera any corner
    // can be an extreme.
    min = max = m.Apply({0, 0});
    for (Vec2 p : {Vec2{fw, 0}, Vec2{0, fh}, Vec2{fw, fh}}) {
        Vec2 q = m.Apply(p);
        min = {std::min(min.x, q.x), std::min(min.y, q.y)};
        max = {std::max(max.x, q.x), std::max(max.y, q.y)};
    }
}

void Camera::Dump(nlohmann::json& out) const {
    out["orthographicSize"] = orthographicSize;
    out["depth"] = depth;
    out["backgroundColor"] = {backgroundColor.r, backgroundColor.g, backgroundColor.b, backgroundColor.a};
}

}  // namespace eng
