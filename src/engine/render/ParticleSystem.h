// A particle effect on an object: plays, stops, clears; drawn as tinted quads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/ParticleSimulation.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {

class ParticleSystem : public Renderer {
    TW_COMPONENT(ParticleSystem)
public:
    ParticleSettings settings;
    std::shared_ptr<Texture> texture;   // none: a soft round dot
    BlendMode blend = BlendMode::Alpha; // Additive for sparks and flames
    // 0: drawn from the order the effects entered the scene, so each copy of a template
    // scatters differently and every run scatters the same. Never the game's generator.
    std::uint64_t seed = 0;

    void Play() {
        awakePending_ = false;
        sim_.Play();
    }
    void Stop() {
        awakePending_ = false;
        sim_.Stop();
    }
    void Clear() { sim_.Clear(); }
    // Births `count` particles at once, playing or not.
    void Emit(int count);
    bool isPlaying() const { return sim_.isPlaying(); }
    bool IsAlive() const { return sim_.IsAlive(); }
    int particleCount() const { return static_cast<int>(sim_.particles().size()); }
    const ParticleSimulation& simulation() const { return sim_; }

    // Advances the effect; the render system calls it each frame for effects on active
    // objects, so an effect on an inactive object stands still. With playOnAwake the
    // first step after the object becomes active starts it: late enough that a scene
    // builder may still turn playOnAwake off after adding the component.
    void Simulate(float dt);

    bool WorldBounds(RenderContext& ctx, Bounds2D& out) const override;
    void Draw(RenderContext& ctx) const override;
    void Dump(nlohmann::json& out) const override;

    // Effects in the scene, in the order they joined it.
    static const std::vector<ParticleSystem*>& All();

protected:
    void OnAttached() override;
    void OnDetached() override;
    void OnActivityChanged(bool active) override;

private:
    EmitterPose Pose() const;

    ParticleSimulation sim_;
    bool awakePending_ = false;
};

}  // namespace eng
