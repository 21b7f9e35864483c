/*
 * Drives a particle emitter from a scene object. The public settings are plain data that scene
 * loading fills in; they reach the emitter on creation and again at each play, while the frame
 * step only moves and advances it.
 */
#include "engine/render_scene/particle_effect.h"

#include "engine/core/random.h"
#include "engine/core/scene.h"

namespace eng {

namespace {
// Ceilings for scene data: every particle is simulated and drawn each frame, so a count
// or rate past these is a mistake in the data, not a bigger effect.
constexpr int kMostParticles = 100000;
constexpr float kFastestRatePerSecond = 100000.0f;

// Lets a range be visited as a nested group with min and max. It holds a reference, so values the
// visitor writes land directly in the settings although the wrapper itself is temporary.
struct RangeFields {
    FloatRange& range;
    void describe(FieldVisitor& v) {
        v("min", range.min);
        v("max", range.max);
    }
};
} // namespace

void ParticleEffect::describe(FieldVisitor& v) {
    v("burstCount", settings.burstCount, 0, kMostParticles);
    v("ratePerSecond", settings.ratePerSecond, 0.0f, kFastestRatePerSecond);
    v("duration", settings.duration);
    RangeFields lifetime{settings.lifetime}, speed{settings.speed}, spin{settings.angularSpeedDegrees};
    v("lifetime", lifetime);
    v("speed", speed);
    v("spin", spin);
    v("direction", settings.direction);
    v("coneHalfAngle", settings.coneHalfAngleDegrees);
    v("spawnRadius", settings.spawnRadius);
    v("gravity", settings.gravity);
    v("drag", settings.drag);
    v("startColor", settings.startColor);
    v("endColor", settings.endColor);
    v("startSize", settings.startSize);
    v("endSize", settings.endSize);
    v("maxParticles", settings.maxParticles, 0, kMostParticles);
    v("playOnStart", playOnStart);
    v("sortOrder", sortOrder);
    v("additive", additive);
    v("texture", texture);
}

void ParticleEffect::onCreate() {
    emitter_ = ParticleEmitter(settings, static_cast<std::uint32_t>(effectsRng().range(1, 1 << 30)));
}

void ParticleEffect::onStart() {
    if (playOnStart) play();
}

// Settings are handed over again so that edits made since the last play take effect. The position
// is set before starting, so emission begins at the object's current place.
void ParticleEffect::play() {
    emitter_.setSettings(settings);
    emitter_.setPosition(object().position());
    emitter_.play();
}

void ParticleEffect::stop() { emitter_.stop(); }

void ParticleEffect::onFrame() {
    // Moved before the update, so this step already runs with the object's position for the frame.
    emitter_.setPosition(object().position());
    emitter_.update(time().step);
}

} // namespace eng
