#pragma once
// The small rules of stage progression, kept apart from the scene so they can be
// read and checked on their own.
#include <cstdint>

namespace game {

inline constexpr std::int32_t kStageCount = 5; // grass, ice, beach, volcanic, extra-terrestrial

// depth >= threshold, written the way the stage tests compare: the float depth
// against an integer threshold as -depth <= -threshold. Thresholds are sums of
// stored numbers, so they are formed in 64 bits and never overflow.
bool depthReaches(float depth, std::int64_t threshold);

// A sum of stored numbers brought back into the range a stored integer can hold.
std::int32_t clampToStored(std::int64_t value);

// The stage after a random-mode stage or the last biome, from a draw in 0..4:
// never the current stage itself (a draw of it falls to the stage before, or to
// stage 1 from stage 0).
std::int32_t nextRandomStage(std::int32_t draw, std::int32_t currentStage);

bool isValidStage(std::int32_t stage);

} // namespace game
