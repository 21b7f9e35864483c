/*
 * Shows or hides the barrier screen and sets the scene's time scale to match; without a screen
 * object, time still stops and resumes.
 */
#include "game/barrier/BarrierUIScript.h"

#include "engine/core/scene.h"

namespace game {

void BarrierUIScript::describe(eng::FieldVisitor& v) {
    v("uiOB", uiOB);
    v.handler("SetActiveUI", this, &BarrierUIScript::SetActiveUI);
    v.handler("deactivateUI", this, &BarrierUIScript::deactivateUI);
    v.handler("TimeScale0", this, &BarrierUIScript::TimeScale0);
    v.handler("TimeScale1", this, &BarrierUIScript::TimeScale1);
}

void BarrierUIScript::SetActiveUI() {
    if (uiOB) uiOB->setShown(true);
    TimeScale0();
}

void BarrierUIScript::deactivateUI() {
    if (uiOB) uiOB->setShown(false);
    TimeScale1();
}

// The scale is set outright, not counted: one TimeScale1 undoes several TimeScale0 calls.
void BarrierUIScript::TimeScale0() { scene().time().scale = 0.0f; }

void BarrierUIScript::TimeScale1() { scene().time().scale = 1.0f; }

} // namespace game
