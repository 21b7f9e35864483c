#include "game/pause/PauseMenu.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_event_system.h"
#include "game/lang/GameMultiLang.h"
#include "game/save/PersistedKeys.h"
#include "game/save/Stores.h"

namespace game {

void PauseMenu::describe(eng::FieldVisitor& v) {
    v("screen", screen);
    v("soundSwitch", soundSwitch);
    v("soundOnMark", soundOnMark);
    v("soundOffMark", soundOffMark);
    v("languageButtons", languageButtons);
    v("panelAnimator", panelAnimator);
    v.handler("Open", this, &PauseMenu::Open); // the run HUD's pause button, for touch and mouse
    v.handler("Resume", this, &PauseMenu::Resume);
    v.handler("ToggleSound", this, &PauseMenu::ToggleSound);
    v.handler("SwitchLanguage", this, &PauseMenu::SwitchLanguage);
    v.handler("Quit", this, &PauseMenu::Quit);
}

void PauseMenu::onCreate() {
    if (screen) screen->setShown(false);
    // The scene object survives reloads with its clocks; a freshly loaded game
    // is never held by a pause from before.
    scene().time().paused = false;
}

void PauseMenu::onDestroy() {
    // A reload (the language switch) ends this screen; it must not leave the hold behind.
    if (holding_) hold(false);
}

void PauseMenu::onFrame() {
    if (leaving_) return;
    const eng::InputState& input = scene().input();
    if (input.focusLostThisFrame()) {
        Open();
        return;
    }
    const bool toggle = input.keyPressed(eng::Key::Escape) || input.padPressed(eng::PadButton::Start);
    if (open_ && (toggle || input.padPressed(eng::PadButton::B)))
        Resume();
    else if (!open_ && toggle)
        Open();
}

void PauseMenu::hold(bool on) {
    scene().time().paused = on;
    holding_ = on;
}

void PauseMenu::Open() {
    if (open_ || leaving_) return;
    open_ = true;
    if (screen) screen->setShown(true);
    if (panelAnimator) panelAnimator->play("Pop");
    hold(true);
    // A finger already on the joystick, a card or the machine lets go now, so
    // nothing under the screen goes on being steered or dragged.
    if (auto* ui = scene().system<eng::UiEventSystem>()) ui->cancelPress();
    showSoundState();
}

void PauseMenu::Resume() {
    if (!open_ || leaving_) return;
    open_ = false;
    if (screen) screen->setShown(false);
    hold(false);
}

void PauseMenu::ToggleSound() {
    if (soundSwitch)
        soundSwitch->SetVolumeSound();
    else
        eng::logWarning("PauseMenu has no soundSwitch; the sound stays as it is");
    showSoundState();
}

void PauseMenu::showSoundState() {
    const bool on = soundSwitch ? soundSwitch->on : Stores::preferences().getInt(kToggleSoundKey, 1) != 0;
    if (soundOnMark) soundOnMark->setShown(on);
    if (soundOffMark) soundOffMark->setShown(!on);
}

void PauseMenu::SwitchLanguage() {
    if (!languageButtons) {
        eng::logWarning("PauseMenu has no languageButtons; the language stays as it is");
        return;
    }
    // The stored choice: it is what the scene loaded, and what the next load reads.
    const std::string fallback = GameMultiLang::Instance ? GameMultiLang::Instance->defaultLang : languageButtons->eng;
    const std::string current = Stores::preferences().getString(kLanguageKey, fallback);
    // The screen steps aside for the fade; the hold stays until the reload ends this scene.
    leaving_ = true;
    open_ = false;
    if (screen) screen->setShown(false);
    if (current == languageButtons->br)
        languageButtons->changeLanguageEng();
    else
        languageButtons->changeLanguageBR();
}

void PauseMenu::Quit() { scene().requestQuit(); }

} // namespace game
