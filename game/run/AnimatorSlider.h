#pragma once
// The fuel gauge's warnings: its animation flags "Half" (at or below half the
// capacity) and "Low" (at or below a ninth) follow the fill every frame.
#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/ui/slider.h"

namespace game {

class AnimatorSlider : public eng::Component {
public:
    eng::Ref<eng::Animator> sliderAnimator;
    eng::Ref<eng::Slider> gasSlider;
    bool itsHalf = false; // true: never switch into the half state
    bool itsLow = false; // true: never switch into the low state

    void describe(eng::FieldVisitor& v) override;
    void onFrame() override;
};

} // namespace game
