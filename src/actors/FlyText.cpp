// The floating gold label: rises, holds, fades and destroys itself.
#include "actors/FlyText.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"

namespace {

// Rise in world units per second; fade share per second once the delay is over.
constexpr float kRiseSpeed = 0.5f;
constexpr float kFadeRate = 5.0f;

std::uint8_t ToByte(float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

FlyText::Color32 ToColor32(eng::Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
eng::Color ToColor(FlyText::Color32 c) { return eng::Color::FromBytes(c.r, c.g, c.b, c.a); }

}  // namespace

// The cut to an integer is what lets a fade finish. At t = 0.1 an alpha of 255 becomes 229 and an
// alpha of 1 becomes 0, whereas rounding would hold 4 at 4 for ever and the label would never be
// destroyed.
FlyText::Color32 FlyText::Lerp(Color32 from, Color32 to, float t) {
    t = eng::Clamp01(t);
    auto channel = [t](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t);
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a)};
}

void FlyText::Awake() {
    text = gameObject().GetComponentInChildren<eng::TextMesh>(true);
    if (text) {
        // Sharing the label's own red, green and blue means the fade changes alpha alone.
        endColor = ToColor32(text->color);
        endColor.a = 0;
    }
}

void FlyText::Update() {
    const float dt = eng::Time::deltaTime();
    transform().Translate(eng::Vec3{0, kRiseSpeed * dt, 0}, true);
    // Without a label the default colour has alpha 0, so the object is destroyed on its first
    // Update.
    Color32 now = text ? ToColor32(text->color) : Color32{};
    if (delay <= 0 && text) {
        // Each frame starts from the colour already reached, so the fade is fast at first and then
        // slows.
        now = Lerp(now, endColor, kFadeRate * dt);
        text->color = ToColor(now);
    }
    delay -= dt;
    if (now.a == 0 && !gameObject().destroyPending()) gameObject().scene().Destroy(&gameObject());
}

void FlyText::Dump(nlohmann::json& out) const {
    out["delay"] = delay;
    out["alpha"] = text ? static_cast<int>(ToColor32(text->color).a) : 0;
    out["text"] = text ? text->text() : std::string();
}
