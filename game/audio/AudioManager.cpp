/*
 * Gives each entry of the sound list its own source on this object, so different sounds can
 * overlap and be stopped separately. onCreate builds the sources; Play and Stop then find an entry
 * by name and act on its source.
 */
#include "game/audio/AudioManager.h"

#include "engine/core/log.h"

namespace game {

void AudioManager::describe(eng::FieldVisitor& v) {
    v("soundMixer", soundMixer);
    v("OutputMixer", OutputMixer);
    v("sounds", sounds);
    v.handler("Play", this, &AudioManager::Play);
    v.handler("Stop", this, &AudioManager::Stop);
    v.handler("StopAllSound", this, &AudioManager::StopAllSound);
}

void AudioManager::onCreate() {
    // An unassigned soundMixer falls back to the game-wide mixer, so the pointer can be used
    // without a check.
    eng::Mixer* mixer = soundMixer ? soundMixer.get() : &eng::gameMixer();
    eng::MixerGroup* output = mixer->findGroup(OutputMixer);
    if (!output) eng::logWarning("Mixer group '" + OutputMixer + "' not found; sounds go to the master level");
    for (Sound& s : sounds) {
        auto* source = object().addComponent<eng::SoundSource>();
        source->setClip(s.clip.ptr);
        source->setVolume(s.volume);
        source->setPitch(s.pitch);
        source->setLoop(s.loop);
        if (output) source->setOutput(output);
        s.source = source;
    }
}

// The first match wins: with duplicate names, only the earlier entry can be played by name. The
// pointer leads into sounds, so it must not be kept across a change to that list.
Sound* AudioManager::find(const std::string& name) {
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    eng::logWarning("Sound: " + name + " not found!");
    return nullptr;
}

void AudioManager::Play(const std::string& name) {
    Sound* s = find(name);
    if (!s || !s->source) return;
    // A playing loop is never restarted; a one-shot restarts from the top.
    if (s->loop && s->source->isPlaying()) return;
    s->source->play();
}

void AudioManager::Stop(const std::string& name) {
    if (Sound* s = find(name); s && s->source) s->source->stop();
}

void AudioManager::StopAllSound() {
    for (Sound& s : sounds)
        if (s.source) s.source->stop();
}

} // namespace game
