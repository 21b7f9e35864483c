/*
 * Mirrors a component's sound settings into a source of the game's mixer. Scene data fills the
 * public fields, onCreate copies them into a new source, and from then on changes must go through
 * the setters, which update field and mixer together.
 */
#include "engine/audio_scene/sound_source_component.h"

namespace eng {

void SoundSource::describe(FieldVisitor& v) {
    v("clip", clip);
    v("volume", volume);
    v("pitch", pitch);
    v("loop", loop);
    v("playOnStart", playOnStart);
}

void SoundSource::onCreate() {
    SourceSettings s;
    s.clip = clip.ptr;
    s.volume = volume;
    s.pitch = pitch;
    s.loop = loop;
    source_ = gameMixer().createSource(s);
}

void SoundSource::onStart() {
    if (playOnStart) play();
}

// Here rather than in a destroy callback: a scene torn down as a whole runs none.
SoundSource::~SoundSource() {
    // A component that was never created holds no source to free.
    if (source_) gameMixer().destroySource(source_);
}

void SoundSource::setClip(std::shared_ptr<AudioClip> c) {
    // The field takes a copy first, because the next line moves the pointer away.
    clip.ptr = c;
    gameMixer().setClip(source_, std::move(c));
}
void SoundSource::setVolume(float v) {
    volume = v;
    gameMixer().setVolume(source_, v);
}
void SoundSource::setPitch(float p) {
    pitch = p;
    gameMixer().setPitch(source_, p);
}
void SoundSource::setLoop(bool l) {
    loop = l;
    gameMixer().setLoop(source_, l);
}
void SoundSource::setOutput(MixerGroup* group) { gameMixer().setOutput(source_, group); }
void SoundSource::play() { gameMixer().play(source_); }
void SoundSource::stop() { gameMixer().stop(source_); }
bool SoundSource::isPlaying() const { return gameMixer().isPlaying(source_); }

} // namespace eng
