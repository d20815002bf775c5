// Particle emission and motion, apart from any renderer: emitters, bursts, colour over life.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/art/ArtRandom.h"

namespace eng {

// A colour at a point of a particle's life, 0 at birth and 1 at death.
struct ColorKey {
    float time = 0;
    Color color;
};

// Everything an effect's template sets. Every default makes a small white puff.
struct ParticleSettings {
    float duration = 1.0f;        // seconds of one emission cycle
    bool looping = true;          // start the next cycle when one ends
    bool playOnAwake = true;      // start playing when the object enters the scene
    float rateOverTime = 10.0f;   // particles per second while emitting
    struct Burst {
        float time = 0;           // seconds into the cycle
        int count = 10;
    };
    std::vector<Burst> bursts;
    float lifetimeMin = 1.0f, lifetimeMax = 1.0f;   // seconds
    float speedMin = 1.0f, speedMax = 1.0f;         // world units per second
    float sizeMin = 0.1f, sizeMax = 0.1f;           // world units across at birth
    float sizeAtEnd = 1.0f;       // size factor at death, reached linearly from 1
    Color startColor = Color::White();              // multiplies the colour over life
    // Piecewise linear by life fraction; empty keeps startColor. Default: fade out.
    std::vector<ColorKey> colorOverLife{{0.0f, Color::White()}, {1.0f, Color::Clear()}};
    float shapeRadius = 0.0f;     // world units: births spread over a disc this wide
    float direction = 90.0f;      // degrees in the emitter's frame: 90 is its +y axis
    float spread = 360.0f;        // degrees of the cone around `direction`
    Vec2 gravity;                 // world units per second squared
    float drag = 0.0f;            // per second: speed falls by this fraction each second
    int maxParticles = 500;       // births beyond this are dropped
    // World space: particles stay where they were born when the emitter moves (trails,
    // sparks). Emitter space: they ride with it (a torch flame).
    bool worldSpace = true;
};

struct Particle {
    Vec2 position;    // world or emitter space, as the settings say
    Vec2 velocity;
    float age = 0;    // seconds since birth
    float lifetime = 1;
    float size = 0.1f;
};

// Where the emitter is this step: its origin, its turn about the depth axis in degrees
// and its uniform scale.
struct EmitterPose {
    Vec2 position;
    float angle = 0;
    float scale = 1;
};

class ParticleSimulation {
public:
    explicit ParticleSimulation(std::uint64_t seed = 1) : rng_(seed) {}

    // Starts emitting from the start of a cycle; a system that already plays goes on.
    void Play();
    // Stops emitting; the living particles live on and fade out.
    void Stop();
    // Removes every living particle; emission state is kept.
    void Clear() { particles_.clear(); }

    // True from Play until Stop, or, without looping, until the cycle has ended and the
    // last particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool IsAlive() const { return !particles_.empty(); }
    // Seconds into the current cycle.
    float time() const { return time_; }

    // Births `count` particles now, also when not playing.
    void Emit(int count, const ParticleSettings& s, const EmitterPose& pose);
    // Ages and moves the living particles by `dt`, removes the dead, then births what
    // the rate and the bursts due in this step ask for (newborns have age 0).
    void Step(float dt, const ParticleSettings& s, const EmitterPose& pose);

    const std::vector<Particle>& particles() const { return particles_; }
    static Color ColorAt(const Particle& p, const ParticleSettings& s);
    static float SizeAt(const Particle& p, const ParticleSettings& s);

private:
    void EmitOne(const ParticleSettings& s, const EmitterPose& pose);
    void EmitCycle(float from, float to, const ParticleSettings& s, const EmitterPose& pose);

    art::ArtRandom rng_;
    std::vector<Particle> particles_;
    float time_ = 0;
    float rateCarry_ = 0;   // fraction of a particle owed by the rate
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace eng
