// A fired light flare: launch, burn, fade, gone.
#include "actors/FlareFlight.h"

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleSystem.h"

void FlareFlight::Start() {
    if (auto* body = gameObject().GetComponent<eng::Rigidbody2D>()) body->SetVelocity(transform().right().xy() * launchSpeed);
    if (auto* light = gameObject().GetComponentInChildren<eng::Light2D>()) {
        // The fade scales these stored values; scaling the light's current ones would compound the
        // loss every frame.
        fullRadius_ = light->radius;
        fullIntensity_ = light->intensity;
    }
}

void FlareFlight::Update() {
    age += eng::Time::deltaTime();
    if (age <= burnTime) return;
    // Runs from 1 to 0 over the fade, and a fadeTime of 0 ends it at once without dividing. With
    // the default times, age 7.75 gives 0.5: radius 0.7 of full, intensity half. The radius never
    // drops below 0.4 of full, so the intensity does the vanishing.
    float left = fadeTime > 0 ? 1.0f - (age - burnTime) / fadeTime : 0.0f;
    if (auto* light = gameObject().GetComponentInChildren<eng::Light2D>()) {
        light->radius = fullRadius_ * eng::Clamp01(0.4f + 0.6f * left);
        light->intensity = fullIntensity_ * eng::Clamp01(left);
    }
    for (auto* fx : gameObject().GetComponentsInChildren<eng::ParticleSystem>())
        if (fx->isPlaying()) fx->Stop();
    if (left <= 0 && !gameObject().destroyPending()) gameObject().scene().Destroy(&gameObject());
}

void FlareFlight::Dump(nlohmann::json& out) const { out["age"] = age; }
