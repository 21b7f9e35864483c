/*
 * Holds the comparisons and limits that GenerateTerrain applies to depths and stage numbers;
 * nothing here keeps state.
 */
#include "game/world/StageRules.h"

#include <algorithm>
#include <limits>

namespace game {

// For a threshold of 270, a depth of 270.5 passes since -270.5 <= -270, and 269.9 does not.
bool depthReaches(float depth, std::int64_t threshold) { return -depth <= static_cast<float>(-threshold); }

std::int32_t clampToStored(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int32_t nextRandomStage(std::int32_t draw, std::int32_t currentStage) {
    if (draw != currentStage) return draw;
    return currentStage > 0 ? currentStage - 1 : 1;
}

bool isValidStage(std::int32_t stage) { return stage >= 0 && stage < kStageCount; }

} // namespace game
