#include "app/bot/RunRecord.h"

namespace bot {

SeriesMilestones milestonesOf(const std::vector<RunRecord>& runs) {
    SeriesMilestones m;
    for (auto& byLevel : m.level) byLevel.fill(-1);
    if (runs.empty()) return m;
    m.stageReached[0] = 0;
    // What a fresh install starts with: a drill and a propeller, everything at level 1.
    std::array<int, 4> owned{1, 0, 0, 1};
    for (auto& byLevel : m.level) byLevel[0] = 0;
    for (const RunRecord& r : runs) {
        const int before = r.number - 1; // purchases happen in the workshop before the run
        for (size_t k = 0; k < 4; ++k) {
            if (m.firstPurchase[k] < 0 && r.partsOwned[k] > owned[k]) m.firstPurchase[k] = before;
            for (int l = 1; l <= r.levels[k] && l <= 5; ++l)
                if (m.level[k][static_cast<size_t>(l - 1)] < 0) m.level[k][static_cast<size_t>(l - 1)] = before;
        }
        if (!r.randomMode && r.stage >= 0 && r.stage < 5 && m.stageReached[static_cast<size_t>(r.stage)] < 0)
            m.stageReached[static_cast<size_t>(r.stage)] = r.number;
        if (r.randomMode && m.randomMode < 0) m.randomMode = r.number;
    }
    // Biomes come in a fixed order until random mode: one run may pass several
    // barriers, and a later biome (or random mode) implies the earlier ones.
    int later = m.randomMode;
    for (int s = 4; s >= 0; --s) {
        int& reached = m.stageReached[static_cast<size_t>(s)];
        if (reached < 0 || (later >= 0 && later < reached)) reached = later;
        later = reached;
    }
    return m;
}

} // namespace bot
