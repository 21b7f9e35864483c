/*
 * Runs a countdown that hides the overlay once, and a sequence that shows it again before loading
 * a scene.
 */
#include "game/util/ResetLevel.h"

#include "engine/core/scene.h"

namespace game {

void ResetLevel::describe(eng::FieldVisitor& v) {
    v("fadeOut", fadeOut);
    v("fadeOB", fadeOB);
    v("fadeOBAnimator", fadeOBAnimator);
    v.handler("resetarLevel", this, &ResetLevel::resetarLevel);
}

void ResetLevel::onFrame() {
    if (fadeOut > 0.0f) fadeOut -= time().step;
    // The overlay is hidden only below zero, so a fadeOut of 0 leaves it as it is.
    if (fadeOut < 0.0f && !faded) {
        if (fadeOB) fadeOB->setShown(false);
        // Without this flag the next frame would hide the overlay that startFadeIn shows.
        faded = true;
    }
}

void ResetLevel::resetarLevel() { startSequence(startFadeIn()); }

eng::Sequence ResetLevel::startFadeIn() {
    if (fadeOB) fadeOB->setShown(true);
    if (fadeOBAnimator) fadeOBAnimator->setBool("FadeIn", true);
    co_await eng::waitRealSeconds(0.9);
    scene().requestLoad(0);
}

} // namespace game
