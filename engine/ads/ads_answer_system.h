#pragma once
// Delivers the advertising service's answers at the start of every frame, so
// they reach the game on the main thread and never inside the call that asked.
#include "engine/core/scene_system.h"

namespace eng {

class AdsAnswerSystem final : public SceneSystem {
public:
    void processInput(Scene&) override;
};

} // namespace eng
