/*
 * Drives an emitter through play, fixed-step updates, stop and clear, and checks how many
 * particles live, how they move and how they look. Most tests start from a burst-only setting and
 * change the few fields they need. Time passes only through update(), so the runs do not depend on
 * the clock. Emitting and playing are separate states: an emitter goes on playing until its last
 * particle has died.
 */
#include "engine/render/particle_emitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Fields not set here keep their defaults, and a count of 0 leaves emission to the rate alone.
ParticleEmitterSettings burst(int count, FloatRange lifetime) {
    ParticleEmitterSettings s;
    s.burstCount = count;
    s.lifetime = lifetime;
    return s;
}

void run(ParticleEmitter& emitter, float seconds, float step = 0.01f) {
    // Rounded rather than truncated, because a quotient such as 0.5 / 0.01 may land just under 50
    // and lose a step.
    const long steps = std::lround(seconds / step);
    for (long i = 0; i < steps; ++i) {
        emitter.update(step);
    }
}

TEST(ParticleEmitter, BurstEmitsExactlyItsCountOnPlay) {
    ParticleEmitter emitter(burst(25, {1.0f, 1.0f}));
    EXPECT_FALSE(emitter.isPlaying());
    emitter.play();
    EXPECT_EQ(emitter.aliveCount(), 25u);
    EXPECT_FALSE(emitter.isEmitting()) << "a burst alone emits nothing afterwards";
    EXPECT_TRUE(emitter.isPlaying());
    run(emitter, 0.5f);
    EXPECT_EQ(emitter.aliveCount(), 25u);
}

TEST(ParticleEmitter, ParticlesLiveWithinTheLifetimeRange) {
    ParticleEmitter emitter(burst(200, {0.5f, 1.0f}), 7);
    emitter.play();
    for (const Particle& p : emitter.particles()) {
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 1.0f);
    }
    run(emitter, 0.45f);
    EXPECT_EQ(emitter.aliveCount(), 200u) << "nobody dies before the shortest lifetime";
    // The two runs add up to 1.05 s, just past the longest lifetime of 1 s.
    run(emitter, 0.6f);
    EXPECT_EQ(emitter.aliveCount(), 0u) << "everybody is gone after the longest lifetime";
    EXPECT_FALSE(emitter.isPlaying());
}

TEST(ParticleEmitter, StopEndsEmissionButLetsLiveParticlesFinish) {
    ParticleEmitterSettings s = burst(0, {1.0f, 1.0f});
    s.ratePerSecond = 100.0f;
    ParticleEmitter emitter(s);
    emitter.play();
    run(emitter, 0.5f);
    const std::size_t alive = emitter.aliveCount();
    // 100 per second for 0.5 s gives 50, with one particle of leeway for rounding in the summed
    // steps.
    EXPECT_NEAR(static_cast<double>(alive), 50.0, 1.0);

    emitter.stop();
    EXPECT_FALSE(emitter.isEmitting());
    EXPECT_TRUE(emitter.isPlaying()) << "still playing while particles live";
    // The oldest particle is now about 0.8 s old, under its lifetime of 1 s. The next run brings
    // even the youngest to about 1.1 s.
    run(emitter, 0.3f);
    EXPECT_EQ(emitter.aliveCount(), alive) << "no new particles, none old enough to die";
    run(emitter, 0.8f);
    EXPECT_EQ(emitter.aliveCount(), 0u);
    EXPECT_FALSE(emitter.isPlaying());
}

TEST(ParticleEmitter, ClearRemovesEverythingAtOnce) {
    // Lifetimes of 5 s mean that no particle could have expired by itself, so an empty emitter is
    // the work of clear().
    ParticleEmitterSettings s = burst(10, {5.0f, 5.0f});
    s.ratePerSecond = 20.0f;
    ParticleEmitter emitter(s);
    emitter.play();
    emitter.clear();
    EXPECT_FALSE(emitter.isPlaying());
    EXPECT_EQ(emitter.aliveCount(), 0u);
}

// A duration of 0 sets no end to emission. The expected count is the rate times the shorter of the
// duration and the run.
struct RateCase {
    float rate;
    float duration;
    float runFor;
    int expected;
};

class EmissionRate : public testing::TestWithParam<RateCase> {};

TEST_P(EmissionRate, EmitsRateTimesActiveTime) {
    const RateCase c = GetParam();
    // Particles outlive every run in the table, so the number alive equals the number emitted.
    ParticleEmitterSettings s = burst(0, {100.0f, 100.0f});
    s.ratePerSecond = c.rate;
    s.duration = c.duration;
    ParticleEmitter emitter(s);
    emitter.play();
    run(emitter, c.runFor, 1.0f / 60.0f);
    EXPECT_NEAR(static_cast<double>(emitter.aliveCount()), c.expected, 1.0);
}

// At 7 per second a 1/60 s frame is owed about 0.12 of a particle, so dropping the fraction each
// frame would emit nothing at all.
INSTANTIATE_TEST_SUITE_P(Cases, EmissionRate,
                         testing::Values(RateCase{30.0f, 0.0f, 2.0f, 60}, // until stopped
                                         RateCase{30.0f, 1.0f, 2.0f, 30}, // duration caps emission
                                         RateCase{7.0f, 0.0f, 1.0f, 7}, // fractions accumulate across frames
                                         RateCase{1000.0f, 0.0f, 1.0f, 1000}));

TEST(ParticleEmitter, DurationEndsEmittingButNotPlaying) {
    ParticleEmitterSettings s = burst(0, {2.0f, 2.0f});
    s.ratePerSecond = 10.0f;
    s.duration = 0.5f;
    ParticleEmitter emitter(s);
    emitter.play();
    run(emitter, 0.6f);
    EXPECT_FALSE(emitter.isEmitting());
    EXPECT_TRUE(emitter.isPlaying());
}

TEST(ParticleEmitter, MaxParticlesCapsTheBurst) {
    ParticleEmitterSettings s = burst(500, {1.0f, 1.0f});
    s.maxParticles = 64;
    ParticleEmitter emitter(s);
    emitter.play();
    EXPECT_EQ(emitter.aliveCount(), 64u);
}

TEST(ParticleEmitter, MotionFollowsSpeedDirectionAndGravityInWorldSpace) {
    ParticleEmitterSettings s = burst(1, {10.0f, 10.0f});
    s.speed = {2.0f, 2.0f};
    s.direction = Vec3(1.0f, 0.0f, 0.0f);
    s.gravity = Vec3(0.0f, -10.0f, 0.0f);
    ParticleEmitter emitter(s);
    emitter.setPosition(Vec3(5.0f, 5.0f, 0.0f));
    emitter.play();
    emitter.setPosition(Vec3(-100.0f)); // moving the emitter leaves live particles alone
    // Small steps keep the integration error low. A plain Euler step would be off by about 10 *
    // 0.001 / 2 = 0.005 in y after one second, within the tolerance of 0.02, while steps of 0.01
    // would miss by 0.05.
    run(emitter, 1.0f, 0.001f);
    const Particle& p = emitter.particles().front();
    // The start at x = 5 plus 2 units per second for 1 s.
    EXPECT_NEAR(p.position.x, 7.0f, 1e-3f);
    EXPECT_NEAR(p.position.y, 5.0f - 5.0f, 0.02f); // y = -g t^2 / 2
    EXPECT_NEAR(p.velocity.y, -10.0f, 1e-3f);
}

TEST(ParticleEmitter, ConeKeepsDirectionsWithinItsHalfAngle) {
    for (bool planar : {true, false}) {
        ParticleEmitterSettings s = burst(300, {1.0f, 1.0f});
        s.direction = Vec3(0.0f, 1.0f, 0.0f);
        s.coneHalfAngleDegrees = 30.0f;
        s.planar = planar;
        ParticleEmitter emitter(s, 3);
        emitter.play();
        float widest = 0.0f;
        for (const Particle& p : emitter.particles()) {
            // The cone's axis is +y, so the y component of the unit velocity is the cosine of the
            // angle. Rounding can push it just past 1, where acos would return NaN, hence the
            // clamp.
            const float angle = std::acos(std::clamp(glm::normalize(p.velocity).y, -1.0f, 1.0f)) * kRadToDeg;
            widest = std::max(widest, angle);
            if (planar) {
                EXPECT_NEAR(p.velocity.z, 0.0f, 1e-5f);
            }
        }
        EXPECT_LE(widest, 30.0f + 1e-3f);
        EXPECT_GT(widest, 20.0f) << "the spread is actually used";
    }
}

TEST(ParticleEmitter, ColourAndSizeRunFromStartToEndOverTheLifetime) {
    ParticleEmitterSettings s = burst(1, {2.0f, 2.0f});
    s.startColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
    s.endColor = Color(0.0f, 0.0f, 1.0f, 0.0f);
    s.startSize = 1.0f;
    s.endSize = 3.0f;
    ParticleEmitter emitter(s);
    emitter.play();
    EXPECT_FLOAT_EQ(emitter.particles().front().size, 1.0f);
    // Four steps of 0.25 add up exactly in binary and end at half of the 2 s lifetime, so each
    // value is midway: size 1 + (3 - 1) * 0.5 = 2.
    run(emitter, 1.0f, 0.25f);
    const Particle& p = emitter.particles().front();
    EXPECT_NEAR(p.size, 2.0f, 1e-4f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
}

TEST(ParticleEmitter, SameSeedGivesTheSameParticles) {
    ParticleEmitterSettings s = burst(20, {0.5f, 2.0f});
    s.speed = {1.0f, 4.0f};
    s.coneHalfAngleDegrees = 90.0f;
    ParticleEmitter a(s, 11), b(s, 11);
    a.play();
    b.play();
    run(a, 0.3f);
    run(b, 0.3f);
    ASSERT_EQ(a.aliveCount(), b.aliveCount());
    for (std::size_t i = 0; i < a.aliveCount(); ++i) {
        // Exact equality is meant: both emitters draw the same random numbers and take the same
        // steps.
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
    }
}

} // namespace
} // namespace eng
