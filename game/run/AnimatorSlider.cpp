#include "game/run/AnimatorSlider.h"

namespace game {

void AnimatorSlider::describe(eng::FieldVisitor& v) {
    v("sliderAnimator", sliderAnimator);
    v("gasSlider", gasSlider);
    v("itsHalf", itsHalf);
    v("itsLow", itsLow);
}

void AnimatorSlider::onFrame() {
    if (!sliderAnimator || !gasSlider) return;
    const float value = gasSlider->value();
    const float max = gasSlider->maxValue();
    // Each test sees the flags the one before it left; a ninth, not a tenth.
    if (value > max * 0.5f) {
        sliderAnimator->setBool("Low", false);
        sliderAnimator->setBool("Half", false);
    }
    if (value <= max * 0.5f && !itsHalf && value > max / 9.0f) {
        sliderAnimator->setBool("Low", false);
        sliderAnimator->setBool("Half", true);
    }
    if (value <= max / 9.0f && !itsLow) {
        sliderAnimator->setBool("Low", true);
        sliderAnimator->setBool("Half", false);
    }
}

} // namespace game
