#include "game/world/StageRules.h"

namespace game {

bool depthReaches(float depth, std::int32_t threshold) { return -depth <= static_cast<float>(-threshold); }

std::int32_t nextRandomStage(std::int32_t draw, std::int32_t currentStage) {
    if (draw != currentStage) return draw;
    return currentStage > 0 ? currentStage - 1 : 1;
}

bool isValidStage(std::int32_t stage) { return stage >= 0 && stage < kStageCount; }

} // namespace game
