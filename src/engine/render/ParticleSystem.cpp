// Particle effect component: stepping, drawing and the default dot picture.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/art/Painter.h"

namespace eng {
namespace {
// Ties a particle simulation to a scene object: attaching seeds it and joins a static list,
// Simulate steps it with the emitter's current pose, and Draw turns the living particles into
// tinted quads. Activation only sets a flag, and the next Simulate acts on it, so a start needs an
// active object and one update. Stepping changes the simulation; bounds and drawing only read it.
std::vector<ParticleSystem*>& Registry() {
    static std::vector<ParticleSystem*> all;
    return all;
}
std::uint64_t g_nextSeed = 1;

const Texture* DefaultDot() {
    static std::shared_ptr<Texture> dot = [] {
        // Built once, on the first draw of an effect without a texture, then shared; the static
        // pointer keeps the returned raw pointer valid.
        constexpr int kSize = 32;  // pixels: smooth at the few dozen pixels a particle covers
        art::Image img(kSize, kSize);
        art::Painter(img).RadialGradient({kSize / 2.0f, kSize / 2.0f}, kSize / 2.0f, Color::White(),
                                         Color{1, 1, 1, 0});
        return Texture::Create(std::move(img), "particle-dot");
    }();
    return dot.get();
}
}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Registry(); }

void ParticleSystem::OnAttached() {
    Renderer::OnAttached();
    // The unsigned product wraps without harm, and the large odd factor spreads the consecutive
    // counter values 1, 2, 3 far apart. Assigning a new simulation also drops particles and
    // emission state from before.
    if (seed == 0) sim_ = ParticleSimulation(g_nextSeed++ * 0x9E3779B97F4A7C15ull);
    else sim_ = ParticleSimulation(seed);
    Registry().push_back(this);
}

void ParticleSystem::OnDetached() {
    Renderer::OnDetached();
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void ParticleSystem::OnActivityChanged(bool active) {
    if (active) awakePending_ = true;
}

EmitterPose ParticleSystem::Pose() const {
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    // Only the x scale counts, and a mirrored object still gives a positive one.
    return {t.position().xy(), t.eulerAngles().z, std::abs(s.x)};
}

void ParticleSystem::Emit(int count) { sim_.Emit(count, settings, Pose()); }

void ParticleSystem::Simulate(float dt) {
    if (awakePending_) {
        // Cleared even when playOnAwake is off, so switching that on later starts nothing until
        // the next activation.
        awakePending_ = false;
        if (settings.playOnAwake) sim_.Play();
    }
    if (!sim_.isPlaying() && !sim_.IsAlive()) return;
    sim_.Step(dt, settings, Pose());
}

bool ParticleSystem::WorldBounds(RenderContext&, Bounds2D& out) const {
    const auto& ps = sim_.particles();
    if (ps.empty()) return false;
    Bounds2D local;
    float grow = 0;
    for (const Particle& p : ps) {
        local.Encapsulate(p.position);
        grow = std::max(grow, ParticleSimulation::SizeAt(p, settings));
    }
    // A full size on each side covers a quad at any turn: for size 0.2 a corner lies about 0.14
    // from the centre.
    local.min -= Vec2{grow, grow};
    local.max += Vec2{grow, grow};
    out = settings.worldSpace ? local : TransformBounds(local);
    return true;
}

void ParticleSystem::Draw(RenderContext& ctx) const {
    const Texture* tex = texture ? texture.get() : DefaultDot();
    Affine2D m = settings.worldSpace ? ctx.view : ctx.view * Affine2D::FromMat4(transform().localToWorldMatrix());
    // Quads stay upright on the screen whatever the emitter's turn: half a size along
    // the view's own axes.
    Vec2 ax = ctx.view.ApplyVector({0.5f, 0}), ay = ctx.view.ApplyVector({0, 0.5f});
    // The quad's axes come from the view alone, so in emitter space the object's scale must be
    // applied to the size here.
    float scale = settings.worldSpace ? 1.0f : std::abs(transform().lossyScale().x);
    for (const Particle& p : sim_.particles()) {
        Color c = ParticleSimulation::ColorAt(p, settings);
        if (c.a <= 0) continue;
        float size = ParticleSimulation::SizeAt(p, settings) * scale;
        Vec2 centre = m.Apply(p.position);
        Vec2 x = ax * size, y = ay * size;
        const Vec2 corners[4] = {centre - x - y, centre + x - y, centre + x + y, centre - x + y};
        ctx.list->AddQuad(tex, blend, corners, {0, 0}, {1, 1}, c);
    }
}

void ParticleSystem::Dump(nlohmann::json& out) const {
    Renderer::Dump(out);
    out["isPlaying"] = isPlaying();
    out["particleCount"] = particleCount();
}

}  // namespace eng
