/*
 * Counts a non-gem's lifetime down by each frame's time step and destroys the object once it drops
 * below zero.
 */
#include "game/run/ValueOreOB.h"

#include "engine/core/scene.h"

namespace game {

void ValueOreOB::describe(eng::FieldVisitor& v) {
    v("valueOre", valueOre);
    v("isGem", isGem);
    v("secondsToDisappear", secondsToDisappear);
}

void ValueOreOB::onFrame() {
    if (isGem) return;
    secondsToDisappear -= time().step;
    if (secondsToDisappear < 0.0f) scene().destroy(&object());
}

} // namespace game
