/*
 * Simulates particles on the CPU: play() fires the burst and arms continuous emission, and
 * update() ages and moves live particles, removes expired ones, then emits new ones. Spawning goes
 * through emit(), which enforces the particle limit. The random numbers come from one seeded
 * generator, so the order of draws affects what follows.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace eng {
namespace {

float pick(std::mt19937& random, FloatRange range) {
    // An empty or reversed range returns min without drawing, so fixed settings do not advance the
    // generator.
    if (range.max <= range.min) {
        return range.min;
    }
    return std::uniform_real_distribution<float>(range.min, range.max)(random);
}

Vec3 anyPerpendicular(const Vec3& v) {
    // Switches axis when v lies close to x, where the cross product would shrink towards zero.
    // Expects a unit vector.
    const Vec3 axis = std::abs(v.x) < 0.9f ? Vec3(1.0f, 0.0f, 0.0f) : Vec3(0.0f, 1.0f, 0.0f);
    return glm::normalize(glm::cross(v, axis));
}

} // namespace

ParticleEmitter::ParticleEmitter(ParticleEmitterSettings settings, std::uint32_t seed)
    : settings_(settings), random_(seed) {}

void ParticleEmitter::play() {
    emitting_ = settings_.ratePerSecond > 0.0f;
    emittedTime_ = 0.0f;
    pendingEmission_ = 0.0f;
    emit(settings_.burstCount);
}

void ParticleEmitter::stop() { emitting_ = false; }

void ParticleEmitter::clear() {
    emitting_ = false;
    particles_.clear();
}

Vec3 ParticleEmitter::randomDirection() {
    const float length = glm::length(settings_.direction);
    const Vec3 axis = length > 1e-6f ? settings_.direction / length : Vec3(0.0f, 1.0f, 0.0f);
    const float halfAngle = std::clamp(settings_.coneHalfAngleDegrees, 0.0f, 180.0f) * kDegToRad;
    if (halfAngle <= 0.0f) {
        return axis;
    }
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    if (settings_.planar) {
        // Maps [0, 1) to both sides of the axis: with a half angle of 30 degrees, a draw of 0.25
        // turns by -15.
        const float angle = (unit(random_) * 2.0f - 1.0f) * halfAngle;
        return glm::angleAxis(angle, Vec3(0.0f, 0.0f, 1.0f)) * axis;
    }
    // Uniform over the spherical cap around the axis.
    const float cosTheta = 1.0f - unit(random_) * (1.0f - std::cos(halfAngle));
    // Rounding can push the difference slightly below zero, and the square root would then be NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = unit(random_) * 2.0f * kPi;
    const Vec3 u = anyPerpendicular(axis), w = glm::cross(axis, u);
    return axis * cosTheta + (u * std::cos(phi) + w * std::sin(phi)) * sinTheta;
}

void ParticleEmitter::emit(int count) {
    // Room is negative if the limit was lowered below the live count; the loop then does nothing.
    const auto room = static_cast<int>(std::max(settings_.maxParticles, 0)) - static_cast<int>(particles_.size());
    count = std::min(count, room);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
        Particle p;
        Vec3 offset(0.0f);
        if (settings_.spawnRadius > 0.0f) {
            // Redraws points that miss the unit disc or ball, which keeps the spread uniform.
            do {
                offset = Vec3(unit(random_), unit(random_), settings_.planar ? 0.0f : unit(random_));
            } while (glm::dot(offset, offset) > 1.0f);
            offset *= settings_.spawnRadius;
        }
        p.position = position_ + offset;
        p.velocity = randomDirection() * pick(random_, settings_.speed);
        // The lower limit keeps refreshLook() from dividing by zero.
        p.lifetime = std::max(pick(random_, settings_.lifetime), 1e-4f);
        p.angularSpeedDegrees = pick(random_, settings_.angularSpeedDegrees);
        refreshLook(p);
        particles_.push_back(p);
    }
}

void ParticleEmitter::refreshLook(Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.color = settings_.startColor + (settings_.endColor - settings_.startColor) * t;
    p.size = glm::mix(settings_.startSize, settings_.endSize, t);
}

void ParticleEmitter::update(float dt) {
    if (dt <= 0.0f) {
        return;
    }
    // Age and move what exists first, so particles born this step start at the origin.
    const float keep = std::max(0.0f, 1.0f - settings_.drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        // Drag of 4 with a dt of 0.5 would give a factor of -1; keep is held at 0, so drag stops a
        // particle but does not reverse it.
        p.velocity = (p.velocity + settings_.gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotationDegrees += p.angularSpeedDegrees * dt;
        refreshLook(p);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        float activeTime = dt;
        if (settings_.duration > 0.0f) {
            // The last step counts just the time left: 0.9 of 1 second used and a dt of 0.25
            // leaves about 0.1.
            activeTime = std::min(dt, settings_.duration - emittedTime_);
        }
        emittedTime_ += dt;
        pendingEmission_ += std::max(activeTime, 0.0f) * settings_.ratePerSecond;
        // The fraction carries over: 10 per second at a dt of 0.25 gives 2.5, so 2 now and 3 next
        // time. Particles refused by the limit are not carried over.
        const int whole = static_cast<int>(pendingEmission_);
        pendingEmission_ -= static_cast<float>(whole);
        emit(whole);
        if (settings_.duration > 0.0f && emittedTime_ >= settings_.duration) {
            emitting_ = false;
        }
    }
}

} // namespace eng
