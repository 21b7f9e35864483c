#pragma once
// A running count of what the economy did since the game started: money earned
// and spent, and the drill's paid cuts by block kind. Nothing in the game reads
// it; it is there for summaries of many runs (the bot's balancing report),
// which take the difference between two readings.
#include <array>
#include <cstddef>
#include <cstdint>

namespace game {

enum class CutKind { Sand, Rock, Silver, Gold };

struct RunTally {
    std::int64_t earned = 0;
    std::int64_t spent = 0;
    std::array<std::int64_t, 4> cuts{}; // by CutKind

    static RunTally& instance();
    void countEarning(std::int32_t amount) { earned += amount; }
    void countSpending(std::int32_t amount) { spent += amount; }
    void countCut(CutKind kind) { ++cuts[static_cast<std::size_t>(kind)]; }
};

} // namespace game
