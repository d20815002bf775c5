// Light registry and flicker.
#include "engine/render/Light2D.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/art/ValueNoise.h"

namespace eng {
namespace {
// Keeps a list of the attached lights and works out a light's position, radius, colour and
// strength at a given time. Attaching gives the light a fresh phase number, which SampleAt uses to
// choose its place in a noise shared by all lights, so they do not flicker in step.
std::vector<Light2D*>& Registry() {
    static std::vector<Light2D*> all;
    return all;
}
std::uint32_t g_nextPhase = 1;
}  // namespace

const std::vector<Light2D*>& Light2D::All() { return Registry(); }

void Light2D::OnAttached() {
    phase_ = g_nextPhase++;
    Registry().push_back(this);
}

void Light2D::OnDetached() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

LightSample Light2D::SampleAt(float time) const {
    float k = intensity;
    if (flicker > 0) {
        static const art::ValueNoise noise(0x70C4u);
        // Each light reads its own row of the noise.
        float n = noise.Fractal(time * flickerSpeed, static_cast<float>(phase_) * 7.31f, 2);
        // With flicker 0.4 and n 0.5 the light keeps 1 - 0.2 = 0.8 of its intensity.
        k *= 1.0f - Clamp01(flicker) * n;
    }
    return {transform().position().xy(), radius, color, k};
}

void Light2D::Dump(nlohmann::json& out) const {
    out["radius"] = radius;
    out["intensity"] = intensity;
    out["color"] = {color.r, color.g, color.b, color.a};
}

}  // namespace eng
