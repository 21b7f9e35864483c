/*
 * Exposes two handlers: one sets the camera animator's flag, the other starts a sequence that
 * waits and then hides an object.
 */
#include "game/run_flow/ChangeCameraScript.h"

namespace game {

void ChangeCameraScript::describe(eng::FieldVisitor& v) {
    v("_cameraAnimator", _cameraAnimator);
    v("animationOB", animationOB);
    v.handler("changeAnimator", this, &ChangeCameraScript::changeAnimator);
    v.handler("changeAnimationOB", this, &ChangeCameraScript::changeAnimationOB);
}

void ChangeCameraScript::changeAnimator() {
    if (_cameraAnimator) _cameraAnimator->setBool("Transition", true);
}

void ChangeCameraScript::changeAnimationOB() { startSequence(hideAnimationObject()); }

eng::Sequence ChangeCameraScript::hideAnimationObject() {
    co_await eng::waitSeconds(kHideAfter);
    // Read only when the wait ends, so the object hidden is the one the field names then.
    if (animationOB) animationOB->setShown(false);
}

} // namespace game
