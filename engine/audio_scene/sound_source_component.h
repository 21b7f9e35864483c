#pragma once
// A sound source on a scene object: plays a clip through the game's mixer.
// The source is made when the component is created and freed when it goes, also
// when the whole scene is torn down without callbacks.
#include "engine/audio/mixer.h"
#include "engine/audio_scene/audio_assets.h"
#include "engine/core/scene_object.h"

namespace eng {

class SoundSource : public Component {
public:
    AssetRef<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnStart = false;

    ~SoundSource() override;
    void describe(FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;

    // Settings made from code after creation.
    void setClip(std::shared_ptr<AudioClip> c);
    void setVolume(float v);
    void setPitch(float p);
    void setLoop(bool l);
    void setOutput(MixerGroup* group);

    void play();
    void stop();
    bool isPlaying() const;
    SourceHandle handle() const { return source_; }

private:
    SourceHandle source_;
};

} // namespace eng
