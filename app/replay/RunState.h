#pragma once
// The game's side of recordings: what a run starts from (both stores, whole)
// and what it ends with (money, stage, depth, best depth, a hash of both stores
// and one of every object's place), so a replay can say whether it came out the
// same.
#include <cstdint>
#include <vector>

#include "engine/platform/replay_file.h"

namespace eng {
class Scene;
}

namespace app {

// Both open stores as they are now: "preferences" and "save" (absent when the save file is).
std::vector<eng::ReplayStore> snapshotStores();
// Writes a snapshot into the open stores, which should be fresh ones. A save file
// recorded present but with no keys reads the same as an absent one and stays absent.
void restoreStores(const std::vector<eng::ReplayStore>& stores);

// The end state after `frames` frames, in a fixed order.
eng::ReplaySummary endState(const eng::Scene& scene, long frames);
// A hash of what endState reports but the frame count: cheap enough every second.
std::uint64_t stateHash(const eng::Scene& scene);

} // namespace app
