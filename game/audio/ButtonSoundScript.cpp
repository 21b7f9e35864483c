/*
 * Passes button presses to the AudioManager as a sound name, and does nothing when no manager is
 * set.
 */
#include "game/audio/ButtonSoundScript.h"

namespace game {

void ButtonSoundScript::describe(eng::FieldVisitor& v) {
    v("nameSound", nameSound);
    v("audioMan", audioMan);
    v.handler("playButtonSound", this, &ButtonSoundScript::playButtonSound);
}

void ButtonSoundScript::onStart() {
    if (!audioMan) return;
    // Play ignores a loop that is already running, so Stop has to come first for it to begin
    // again.
    audioMan->Stop("CaveAtmosphere");
    audioMan->Play("CaveAtmosphere");
}

void ButtonSoundScript::playButtonSound() {
    if (audioMan) audioMan->Play(nameSound);
}

} // namespace game
