#pragma once
// The camera's move from the workshop framing to the run framing: Play raises
// the camera animator's "Transition" flag; the transition clip calls
// changeAnimationOB, which hides the workshop's leftover (animationOB) 2 s later.
#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"

namespace game {

class ChangeCameraScript : public eng::Component {
public:
    static constexpr double kHideAfter = 2.0; // game seconds

    eng::Ref<eng::Animator> _cameraAnimator;
    eng::Ref<eng::SceneObject> animationOB;

    void describe(eng::FieldVisitor& v) override;

    void changeAnimator();
    void changeAnimationOB();

private:
    eng::Sequence hideAnimationObject();
};

} // namespace game
