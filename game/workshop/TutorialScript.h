#pragma once
// The first-run tutorial: a hand shows how to mount the starting drill and then
// the propeller; after Play an arrow shows how to drive. Progress lives in the
// save file ("TutorialParts" 0..3, "Tutorial" once complete), so a restart
// resumes where it stopped; once complete the tutorial removes itself and its
// two objects on every scene start.
#include "engine/core/scene_object.h"

namespace game {

class TutorialScript : public eng::Component {
public:
    eng::Ref<eng::SceneObject> handOB; // its animator's flag "Part2": the propeller gesture
    eng::Ref<eng::SceneObject> arrowTextDown; // its animator's flag "Off": on its way out

    void describe(eng::FieldVisitor& v) override;
    void onStart() override;

    void firstStepTutorial();
    void secondStepTutorial(); // a bought drill was taken for mounting
    void thirdStepTutorial(); // a bought propeller was taken for mounting
    void fourthStepTutorial(); // a run has started
    void fifthStepTutorial(); // the machine is being driven

private:
    eng::Sequence ArrowTextOff();
    bool arrowLeaving_ = false;
};

} // namespace game
