#pragma once
// A particle effect on a scene object: emits at the object's world position.
// Its settings come from scene data; play, stop and isPlaying drive it.
#include "engine/core/scene_object.h"
#include "engine/render/draw_commands.h"
#include "engine/render/particle_emitter.h"
#include "engine/render_scene/render_assets.h"

namespace eng {

class ParticleEffect : public Component {
public:
    ParticleEmitterSettings settings;
    bool playOnStart = false;
    int sortOrder = 10;
    bool additive = false;
    AssetRef<Texture> texture; // none: soft round dots

    void describe(FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void play();
    void stop();
    bool isPlaying() const { return emitter_.isPlaying(); }
    const ParticleEmitter& emitter() const { return emitter_; }

private:
    ParticleEmitter emitter_;
};

} // namespace eng
