/*
 * Runs the first-run tutorial as a chain of steps that save their progress. On start the first
 * step runs, and each of the first two hands on to the next when the saved part number is already
 * past it, so a saved 3 ends in the third step with the hand hidden. The last two steps look at
 * the completion flag instead, which ArrowTextOff saves once the arrow has gone.
 */
#include "game/workshop/TutorialScript.h"

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "game/save/PersistedKeys.h"
#include "game/save/SaveSystem.h"

namespace game {

namespace {

bool tutorialDone() { return Volmar::SaveSystem::LoadData<bool>(kTutorialKey); }
int tutorialParts() { return Volmar::SaveSystem::LoadData<int>(kTutorialPartsKey); }

void setFlag(const eng::Ref<eng::SceneObject>& object, const char* flag, bool value) {
    if (!object) return;
    if (auto* animator = object->getComponent<eng::Animator>()) animator->setBool(flag, value);
}

void show(const eng::Ref<eng::SceneObject>& object, bool shown) {
    if (object) object->setShown(shown);
}

} // namespace

void TutorialScript::describe(eng::FieldVisitor& v) {
    v("handOB", handOB);
    v("arrowTextDown", arrowTextDown);
    v.handler("firstStepTutorial", this, &TutorialScript::firstStepTutorial);
    v.handler("secondStepTutorial", this, &TutorialScript::secondStepTutorial);
    v.handler("thirdStepTutorial", this, &TutorialScript::thirdStepTutorial);
    v.handler("fourthStepTutorial", this, &TutorialScript::fourthStepTutorial);
    v.handler("fifthStepTutorial", this, &TutorialScript::fifthStepTutorial);
}

void TutorialScript::onStart() {
    if (!tutorialDone()) {
        firstStepTutorial();
        return;
    }
    if (handOB) scene().destroy(handOB.get());
    if (arrowTextDown) scene().destroy(arrowTextDown.get());
    scene().destroy(&object());
}

void TutorialScript::firstStepTutorial() {
    // A saved 1 does not skip ahead, so a player who quit during the first step sees its gesture
    // again.
    if (tutorialParts() > 1) {
        secondStepTutorial();
        return;
    }
    show(handOB, true);
    Volmar::SaveSystem::SaveData<int>(kTutorialPartsKey, 1);
}

void TutorialScript::secondStepTutorial() {
    if (tutorialParts() > 2) {
        thirdStepTutorial();
        return;
    }
    show(handOB, true);
    setFlag(handOB, "Part2", true);
    Volmar::SaveSystem::SaveData<int>(kTutorialPartsKey, 2);
}

void TutorialScript::thirdStepTutorial() {
    Volmar::SaveSystem::SaveData<int>(kTutorialPartsKey, 3);
    show(handOB, false);
}

void TutorialScript::fourthStepTutorial() {
    if (!tutorialDone()) show(arrowTextDown, true);
}

void TutorialScript::fifthStepTutorial() {
    // Driving calls this every step; one exit at a time does the same as many.
    if (tutorialDone() || arrowLeaving_) return;
    // Set before the sequence starts, because the saved flag turns true only after the two-second
    // wait and calls in between would start further sequences.
    arrowLeaving_ = true;
    startSequence(ArrowTextOff());
}

eng::Sequence TutorialScript::ArrowTextOff() {
    setFlag(arrowTextDown, "Off", true);
    co_await eng::waitSeconds(2.0);
    show(arrowTextDown, false);
    // Saved after the wait, so if the game closes while the arrow is leaving, the tutorial still
    // counts as unfinished.
    Volmar::SaveSystem::SaveData<bool>(kTutorialKey, true);
    arrowLeaving_ = false;
}

} // namespace game
