// Particle births, motion, ageing and colour over life.
#include "engine/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Runs one emitter's particles from birth to death. Step moves and ages the living, removes the
// expired, then walks the emission clock through EmitCycle, which fires bursts and turns the rate
// into whole births by way of Emit and EmitOne. playing_ outlasts emitting_ when a cycle ends by
// itself, so the last particles can fade, while Stop clears both at once and leaves particles_
// alone. ColorAt and SizeAt change nothing and derive a particle's look from its age.
void ParticleSimulation::Play() {
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
}

void ParticleSimulation::Stop() { playing_ = emitting_ = false; }

void ParticleSimulation::EmitOne(const ParticleSettings& s, const EmitterPose& pose) {
    // Births above the cap are dropped, not postponed.
    if (static_cast<int>(particles_.size()) >= s.maxParticles) return;
    Particle p;
    float angle = (s.direction + rng_.Range(-0.5f, 0.5f) * s.spread) * kDeg2Rad;
    Vec2 dir{std::cos(angle), std::sin(angle)};
    // The square root spreads births evenly over the disc: a quarter of them fall within half the
    // radius, which holds a quarter of the area. Without it they would crowd the centre.
    float r = s.shapeRadius > 0 ? s.shapeRadius * std::sqrt(rng_.Float01()) : 0.0f;
    float around = rng_.Range(0.0f, 2.0f * kPi);
    Vec2 offset{r * std::cos(around), r * std::sin(around)};
    float speed = rng_.Range(s.speedMin, s.speedMax);
    p.lifetime = std::max(1e-3f, rng_.Range(s.lifetimeMin, s.lifetimeMax));
    p.size = rng_.Range(s.sizeMin, s.sizeMax);
    // In world space the pose is applied once, at birth, so a moving emitter leaves its particles
    // behind. Otherwise the particle stays in the emitter's own space and the pose is not used.
    if (s.worldSpace) {
        float c = std::cos(pose.angle * kDeg2Rad), sn = std::sin(pose.angle * kDeg2Rad);
        auto turn = [&](Vec2 v) { return Vec2{v.x * c - v.y * sn, v.x * sn + v.y * c}; };
        p.position = pose.position + turn(offset) * pose.scale;
        p.velocity = turn(dir) * (speed * pose.scale);
        p.size *= pose.scale;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSimulation::Emit(int count, const ParticleSettings& s, const EmitterPose& pose) {
    for (int i = 0; i < count; ++i) EmitOne(s, pose);
}

// Bursts whose time lies in [from, to) of the cycle, and the rate's share of that span.
void ParticleSimulation::EmitCycle(float from, float to, const ParticleSettings& s, const EmitterPose& pose) {
    for (const auto& b : s.bursts)
        if (b.time >= from && b.time < to) Emit(b.count, s, pose);
    // The fraction of a birth is carried over, or low rates would emit nothing: at 10 per second
    // and steps of 0.016 s, the seventh step reaches 1.12, emits one and keeps 0.12.
    rateCarry_ += std::max(0.0f, s.rateOverTime) * (to - from);
    int n = static_cast<int>(rateCarry_);
    rateCarry_ -= n;
    Emit(n, s, pose);
}

void ParticleSimulation::Step(float dt, const ParticleSettings& s, const EmitterPose& pose) {
    dt = std::max(0.0f, dt);
    // Drag 2 over 0.1 s keeps 0.8 of the velocity. The floor at 0 makes a long step stop a
    // particle instead of reversing it.
    float keep = std::max(0.0f, 1.0f - s.drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + s.gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    // Removal comes before emission, so expired particles free their places under the cap, and
    // newborns start at age 0 without being moved.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (emitting_) {
        float duration = std::max(1e-3f, s.duration);
        float left = dt;
        // A long step may cross the end of several cycles; each cycle gets its share.
        while (emitting_) {
            // With duration 1, time_ 0.9 and a step of 0.3, the first pass covers 0.9 to 1 and a
            // looping emitter then covers 0 to 0.2.
            float to = std::min(duration, time_ + left);
            EmitCycle(time_, to, s, pose);
            left -= to - time_;
            time_ = to;
            if (time_ < duration) break;
            if (!s.looping) {
                emitting_ = false;
                break;
            }
            time_ = 0;
            if (left <= 0) break;
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

// Keys must be in ascending time, as the first key at or after t ends the search. With keys at 0
// and 0.5, t = 0.25 blends them half and half.
Color ParticleSimulation::ColorAt(const Particle& p, const ParticleSettings& s) {
    float t = Clamp01(p.lifetime > 0 ? p.age / p.lifetime : 1.0f);
    const auto& keys = s.colorOverLife;
    if (keys.empty()) return s.startColor;
    if (t <= keys.front().time) return keys.front().color * s.startColor;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return Color::Lerp(keys[i - 1].color, keys[i].color, u) * s.startColor;
        }
    return keys.back().color * s.startColor;
}

float ParticleSimulation::SizeAt(const Particle& p, const ParticleSettings& s) {
    float t = Clamp01(p.lifetime > 0 ? p.age / p.lifetime : 1.0f);
    // Scales linearly from the birth size: size 2 with sizeAtEnd 0.5 is 1.5 at half life.
    return p.size * (1.0f + (s.sizeAtEnd - 1.0f) * t);
}

}  // namespace eng
