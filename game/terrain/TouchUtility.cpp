#include "game/terrain/TouchUtility.h"

namespace game {

bool TouchUtility::Enabled = true;
const eng::InputState* TouchUtility::input_ = nullptr;

void TouchUtility::Bind(const eng::InputState* input) { input_ = input; }

int TouchUtility::TouchCount() { return input_ ? input_->touchCount() : 0; }

eng::Touch TouchUtility::GetTouch(int index) {
    if (!input_ || index < 0 || index >= input_->touchCount()) return {};
    return input_->touch(index);
}

} // namespace game
