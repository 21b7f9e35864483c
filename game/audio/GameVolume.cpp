#include "game/audio/GameVolume.h"

#include "game/save/PersistedKeys.h"
#include "game/save/Stores.h"

namespace game {

void GameVolume::describe(eng::FieldVisitor& v) {
    v("soundMixer", soundMixer);
    v("imageCheck", imageCheck);
    v("imageUnCheck", imageUnCheck);
    v.handler("SetVolumeSound", this, &GameVolume::SetVolumeSound);
}

eng::Mixer& GameVolume::mixer() { return soundMixer ? *soundMixer.get() : eng::gameMixer(); }

void GameVolume::apply(bool soundOn) {
    if (imageCheck) imageCheck->setShown(soundOn);
    if (imageUnCheck) imageUnCheck->setShown(!soundOn);
    mixer().setParameter("volume", soundOn ? 0.0f : -80.0f);
    on = soundOn;
}

void GameVolume::onCreate() {
    // The sound card pulls samples while the scene starts, and the ambience starts
    // in another component's on-start: a stored "off" is put on the mixer already
    // now, so not one block of sound gets out before the switch's own start.
    eng::PreferencesStore& prefs = Stores::preferences();
    if (prefs.hasKey(kToggleSoundKey))
        mixer().setParameter("volume", prefs.getInt(kToggleSoundKey) != 0 ? 0.0f : -80.0f);
}

void GameVolume::onStart() {
    eng::PreferencesStore& prefs = Stores::preferences();
    if (!prefs.hasKey(kToggleSoundKey)) {
        prefs.setInt(kToggleSoundKey, 1);
        apply(true);
    } else {
        apply(prefs.getInt(kToggleSoundKey) != 0);
    }
}

void GameVolume::SetVolumeSound() {
    bool next = !on;
    Stores::preferences().setInt(kToggleSoundKey, next ? 1 : 0);
    apply(next);
}

} // namespace game
