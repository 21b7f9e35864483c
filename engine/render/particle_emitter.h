#pragma once
// Particle simulation, independent of drawing: an emitter spawns particles in
// world space from its settings and moves, ages, fades and sizes them each update.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct FloatRange {
    float min = 1.0f;
    float max = 1.0f;
};

struct ParticleEmitterSettings {
    int burstCount = 0; // emitted at once by play()
    float ratePerSecond = 0.0f; // continuous emission while playing
    float duration = 0.0f; // seconds of continuous emission; 0 emits until stop()
    FloatRange lifetime{1.0f, 1.0f};
    FloatRange speed{1.0f, 1.0f};
    Vec3 direction{0.0f, 1.0f, 0.0f};
    float coneHalfAngleDegrees = 0.0f; // spread around the direction
    bool planar = true; // spread stays in the xy plane (2D games)
    float spawnRadius = 0.0f; // particles start in a disc (planar) or ball around the origin
    Vec3 gravity{0.0f};
    float drag = 0.0f; // fraction of velocity lost per second
    Color startColor{1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float startSize = 0.1f;
    float endSize = 0.1f;
    FloatRange angularSpeedDegrees{0.0f, 0.0f};
    int maxParticles = 1000;
};

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float rotationDegrees = 0.0f;
    float angularSpeedDegrees = 0.0f;
    Color color{1.0f};
    float size = 0.1f;
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(ParticleEmitterSettings settings = {}, std::uint32_t seed = 1);

    const ParticleEmitterSettings& settings() const { return settings_; }
    void setSettings(const ParticleEmitterSettings& settings) { settings_ = settings; }

    // Where new particles start; live particles keep their own world positions.
    void setPosition(const Vec3& position) { position_ = position; }
    const Vec3& position() const { return position_; }

    // Emits the burst and starts continuous emission (restarting its duration).
    void play();
    // Ends emission; live particles finish their lives.
    void stop();
    // Ends emission and removes every particle at once.
    void clear();

    bool isEmitting() const { return emitting_; }
    // While emitting or any particle is alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }

    void update(float dt);
    void emit(int count);

    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t aliveCount() const { return particles_.size(); }

private:
    Vec3 randomDirection();
    void refreshLook(Particle& p) const;

    ParticleEmitterSettings settings_;
    std::mt19937 random_;
    Vec3 position_{0.0f};
    bool emitting_ = false;
    float emittedTime_ = 0.0f;
    float pendingEmission_ = 0.0f;
    std::vector<Particle> particles_;
};

} // namespace eng
