#pragma once
// The pause screen. Esc, a game controller's Start, the run HUD's pause button
// (a touch player's only way in), or the window losing the focus opens it over
// whatever shows (workshop, run, an offer, the barrier, the no-fuel screen),
// with a short pop that plays in real time; Esc, Start, the controller's B or
// Resume closes it. Regaining the focus does not close it:
// the player comes back and presses Resume.
//
// It holds the game with the scene's pause switch (GameTime::paused), never by
// writing the time scale: the game's own scale (an offer's 0, a run's 1) stays
// where the game put it and is simply what runs again on resume. Even a scale
// changed while the screen is open is the game's own doing, not the pause's.
//
// While open, its full-screen backdrop takes every press, a finger already down
// is let go (UiEventSystem::cancelPress), and joysticks read zero, so nothing
// under it moves, cuts or clicks. Sound flips the same setting as the sound
// switch; Language switches through the language buttons (the scene reloads
// behind the fade; the pause holds until the reload and the new scene starts
// unpaused); Quit ends the program the way closing the window does.
#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "game/audio/GameVolume.h"
#include "game/lang/ChangeLanguageScript.h"

namespace game {

class PauseMenu : public eng::Component {
public:
    eng::Ref<eng::SceneObject> screen; // the backdrop and panel; hidden while not paused
    eng::Ref<GameVolume> soundSwitch;
    eng::Ref<eng::SceneObject> soundOnMark; // on the Sound button: shown while the sound is on
    eng::Ref<eng::SceneObject> soundOffMark;
    eng::Ref<ChangeLanguageScript> languageButtons;
    // Pops the panel in each time it opens; plays in real time, as the game is held.
    eng::Ref<eng::Animator> panelAnimator;

    void describe(eng::FieldVisitor& v) override;
    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

    bool isOpen() const { return open_; }
    void Open();
    // The panel's buttons.
    void Resume();
    void ToggleSound();
    void SwitchLanguage();
    void Quit();

private:
    void hold(bool on);
    void showSoundState();

    bool open_ = false;
    bool holding_ = false;
    bool leaving_ = false; // a language switch is reloading the scene
};

} // namespace game
