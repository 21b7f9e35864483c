#pragma once
// Reloads the scene behind a fade: shows the overlay, lets its fade-in play for
// 0.9 s of real time (so it also works while the game is paused) and loads scene
// 0. After a load it hides the overlay once fadeOut seconds of game time passed.
#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"

namespace game {

class ResetLevel : public eng::Component {
public:
    float fadeOut = 0.0f;
    eng::Ref<eng::SceneObject> fadeOB;
    eng::Ref<eng::Animator> fadeOBAnimator;
    bool faded = false;

    void describe(eng::FieldVisitor& v) override;
    void onFrame() override;
    void resetarLevel();

private:
    eng::Sequence startFadeIn();
};

} // namespace game
