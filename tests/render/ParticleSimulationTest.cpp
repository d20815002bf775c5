// Particle emission, lifetimes, play and stop, and colour and size over life.
#include <gtest/gtest.h>

#include "engine/render/ParticleSimulation.h"

using namespace eng;

namespace {
// Steps are powers of two so that ages add up exactly.
constexpr float kStep = 0.125f;

// One burst at time 0 and no steady rate, so the particle count is known exactly. Equal lifetime
// limits take the chance out of when particles die. Tests that need a longer cycle or a cap change
// the result afterwards.
ParticleSettings Burst(int count, float lifetime) {
    ParticleSettings s;
    s.looping = false;
    s.duration = kStep;  // one step of emission, then only the living particles
    s.rateOverTime = 0;
    s.bursts = {{0.0f, count}};
    s.lifetimeMin = s.lifetimeMax = lifetime;
    return s;
}
}  // namespace

TEST(ParticleSimulation, BurstParticlesLiveExactlyTheirLifetime) {
    ParticleSettings s = Burst(20, 0.5f);
    ParticleSimulation sim;
    sim.Play();
    sim.Step(kStep, s, {});
    ASSERT_EQ(sim.particles().size(), 20u);
    // Particles don't age in the step that bears them. The burst is at age 0 after the first step
    // and needs four more, 4 x 0.125 = 0.5, to reach its lifetime.
    EXPECT_EQ(sim.particles()[0].age, 0.0f);
    for (int i = 0; i < 3; ++i) sim.Step(kStep, s, {});  // ages 0.375
    EXPECT_EQ(sim.particles().size(), 20u);
    EXPECT_TRUE(sim.isPlaying());
    // Reaching the lifetime is enough to be removed. Emission ended long before, so with the last
    // particle gone the system stops playing by itself.
    sim.Step(kStep, s, {});  // age 0.5: gone
    EXPECT_TRUE(sim.particles().empty());
    EXPECT_FALSE(sim.isPlaying());
}

TEST(ParticleSimulation, RateEmitsItsCountPerSecondAndLoopsRepeatBursts) {
    ParticleSettings s;
    s.duration = 1.0f;
    s.rateOverTime = 24;
    s.bursts = {{0.5f, 5}};
    // Far longer than the test runs, so the particles counted at the end are all those ever born.
    s.lifetimeMin = s.lifetimeMax = 100;
    ParticleSimulation sim;
    sim.Play();
    // 16 x 0.125 is 2 seconds, or two cycles of 1 second. Each gives 24 particles from the rate
    // and 5 from the burst, 58 in all.
    for (int i = 0; i < 16; ++i) sim.Step(kStep, s, {});  // two full cycles
    EXPECT_EQ(sim.particles().size(), 2u * (24 + 5));
    EXPECT_TRUE(sim.isPlaying());
}

TEST(ParticleSimulation, OneLongStepCoversEveryCycleItCrosses) {
    ParticleSettings s;
    s.duration = 0.25f;
    s.rateOverTime = 0;
    s.bursts = {{0.0f, 1}};
    s.lifetimeMin = s.lifetimeMax = 100;
    ParticleSimulation sim;
    sim.Play();
    // One second crosses four cycles of 0.25, whose bursts fall at 0, 0.25, 0.5 and 0.75. The
    // cycle that would start right at 1.0 belongs to the next step.
    sim.Step(1.0f, s, {});
    EXPECT_EQ(sim.particles().size(), 4u);
}

TEST(ParticleSimulation, StopEndsEmissionButLetsParticlesFadeClearRemovesThem) {
    ParticleSettings s;
    s.rateOverTime = 80;
    s.lifetimeMin = s.lifetimeMax = 1;
    ParticleSimulation sim;
    sim.Play();
    sim.Step(kStep, s, {});
    size_t born = sim.particles().size();
    // 80 a second for 0.125 seconds.
    EXPECT_EQ(born, 10u);
    sim.Stop();
    // isPlaying turns false at once, while IsAlive stays true for as long as there are particles
    // left to fade.
    EXPECT_FALSE(sim.isPlaying());
    sim.Step(kStep, s, {});
    EXPECT_EQ(sim.particles().size(), born);
    EXPECT_TRUE(sim.IsAlive());
    sim.Clear();
    EXPECT_FALSE(sim.IsAlive());
    sim.Step(kStep, s, {});
    EXPECT_FALSE(sim.IsAlive());  // stopped: no new births
    sim.Play();
    EXPECT_TRUE(sim.isPlaying());
}

TEST(ParticleSimulation, PlayWhilePlayingDoesNotRestartTheCycle) {
    ParticleSettings s = Burst(3, 10);
    // A cycle longer than both steps, so that the burst can come a second time only if Play starts
    // the cycle again. That would show as 6 particles and a time of one step.
    s.duration = 2;
    ParticleSimulation sim;
    sim.Play();
    sim.Step(kStep, s, {});
    sim.Play();
    sim.Step(kStep, s, {});
    EXPECT_EQ(sim.particles().size(), 3u);
    EXPECT_EQ(sim.time(), 2 * kStep);
}

TEST(ParticleSimulation, MaxParticlesCapsBirths) {
    ParticleSettings s = Burst(50, 1);
    s.maxParticles = 8;
    ParticleSimulation sim;
    sim.Play();
    sim.Step(kStep, s, {});
    EXPECT_EQ(sim.particles().size(), 8u);
}

TEST(ParticleSimulation, WorldSpaceBirthsFollowTheEmitterPose) {
    ParticleSettings s = Burst(1, 1);
    s.spread = 0;
    s.direction = 0;  // along the emitter's +x
    s.speedMin = s.speedMax = 2;
    ParticleSimulation sim;
    sim.Play();
    // The emitter's pose is its position, its turn in degrees and its scale. Direction 0 turned by
    // 90 degrees sends the particle along +y at speed 2.
    sim.Step(kStep, s, {{3, 4}, 90, 1});
    ASSERT_EQ(sim.particles().size(), 1u);
    const Particle& p = sim.particles()[0];
    EXPECT_EQ(p.position, (Vec2{3, 4}));
    EXPECT_NEAR(p.velocity.x, 0, 1e-5f);
    EXPECT_NEAR(p.velocity.y, 2, 1e-5f);
    sim.Step(kStep, s, {{100, 100}, 0, 1});  // moving the emitter leaves it where it was
    EXPECT_NEAR(sim.particles()[0].position.x, 3, 1e-5f);
    // One step at speed 2 adds 2 x 0.125 = 0.25 to the height of 4. The new pose matters only to
    // later births.
    EXPECT_NEAR(sim.particles()[0].position.y, 4.25f, 1e-5f);
}

TEST(ParticleSimulation, BirthsStayInsideTheShapeAndTheRanges) {
    ParticleSettings s = Burst(200, 1);
    s.shapeRadius = 0.5f;
    s.speedMin = 1;
    s.speedMax = 3;
    s.sizeMin = 0.1f;
    s.sizeMax = 0.2f;
    // Positions are now relative to the emitter. Its place at (7, 7) must not enter them, so their
    // length can be compared with the radius directly.
    s.worldSpace = false;
    ParticleSimulation sim(5);
    sim.Play();
    sim.Step(kStep, s, {{7, 7}, 0, 1});
    for (const Particle& p : sim.particles()) {
        EXPECT_LE(p.position.Length(), 0.5f + 1e-5f);
        EXPECT_GE(p.velocity.Length(), 1 - 1e-4f);
        EXPECT_LE(p.velocity.Length(), 3 + 1e-4f);
        EXPECT_GE(p.size, 0.1f);
        EXPECT_LE(p.size, 0.2f);
    }
}

TEST(ParticleSimulation, ColourAndSizeOverLife) {
    ParticleSettings s;
    s.startColor = {1, 1, 1, 0.5f};
    s.colorOverLife = {{0, {1, 0, 0, 1}}, {0.5f, {0, 1, 0, 1}}, {1, {0, 0, 1, 0}}};
    s.sizeAtEnd = 3;
    Particle p;
    p.lifetime = 2;
    p.size = 1;
    struct Case {
        float age;
        Color color;
        float size;
    };
    // Age over lifetime picks the point in life: 0.5 of 2 is 0.25, halfway between the red and
    // green keys, and size goes from 1 towards 3 as 1 + 0.25 x 2 = 1.5. Alpha is multiplied by the
    // start colour's 0.5. Age 5 lies past the end and keeps the last values.
    const Case cases[] = {
        {0, {1, 0, 0, 0.5f}, 1},
        {0.5f, {0.5f, 0.5f, 0, 0.5f}, 1.5f},
        {1, {0, 1, 0, 0.5f}, 2},
        {2, {0, 0, 1, 0}, 3},
        {5, {0, 0, 1, 0}, 3},
    };
    for (const Case& c : cases) {
        p.age = c.age;
        Color got = ParticleSimulation::ColorAt(p, s);
        EXPECT_NEAR(got.r, c.color.r, 1e-5f) << c.age;
        EXPECT_NEAR(got.g, c.color.g, 1e-5f) << c.age;
        EXPECT_NEAR(got.b, c.color.b, 1e-5f) << c.age;
        EXPECT_NEAR(got.a, c.color.a, 1e-5f) << c.age;
        EXPECT_NEAR(ParticleSimulation::SizeAt(p, s), c.size, 1e-5f) << c.age;
    }
}

TEST(ParticleSimulation, SameSeedSameParticles) {
    ParticleSettings s = Burst(10, 1);
    s.speedMin = 0;
    s.speedMax = 5;
    // The settings are the same for all three, so the seed alone can make them differ.
    ParticleSimulation a(3), b(3), c(4);
    for (auto* sim : {&a, &b, &c}) {
        sim->Play();
        sim->Step(kStep, s, {});
    }
    // Compared exactly and without tolerance: equal seeds must draw the same numbers in the same
    // order.
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);
    EXPECT_NE(a.particles()[0].velocity, c.particles()[0].velocity);
}
