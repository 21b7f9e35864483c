#pragma once
// What one bot run did, as the balancing report shows it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bot {

inline constexpr std::array<const char*, 4> kPartNames{"Drill", "Grinder", "Magnet", "Propeler"};
inline constexpr std::array<const char*, 4> kCutNames{"sand", "rock", "silver", "gold"};
inline constexpr std::array<const char*, 5> kBiomeNames{"grass", "ice", "beach", "volcanic", "alien"};

struct RunRecord {
    int number = 0; // 1 for the first run of the series
    double gameSeconds = 0.0; // simulated time from the workshop to the reload after the run
    std::int64_t earned = 0;
    std::int64_t spent = 0; // in the workshop before this run
    std::int64_t balance = 0; // after the run
    double depth = 0.0; // metres reached in this run
    int stage = 0; // the biome stored after the run
    bool randomMode = false;
    std::array<int, 4> partsOwned{}; // bought in total, by part kind
    std::array<int, 4> levels{}; // upgrade level 1..5, by part kind
    double fuelUsed = 0.0; // seconds of driving
    std::array<std::int64_t, 4> cuts{}; // by block kind
    int gasOffers = 0, drillOffers = 0, gemOffers = 0, barriers = 0; // offers taken
    std::vector<std::string> bought; // what the workshop bought before this run
};

// How many runs had been played when something first happened; -1: not within
// the series. A purchase made in the workshop before run k counts k - 1.
struct SeriesMilestones {
    std::array<int, 5> stageReached{-1, -1, -1, -1, -1}; // by biome (the first counts 0)
    int randomMode = -1;
    std::array<int, 4> firstPurchase{-1, -1, -1, -1}; // by part kind: one more than the start gave
    std::array<std::array<int, 5>, 4> level{}; // by kind, upgrade level 1..5 at index level - 1
};

SeriesMilestones milestonesOf(const std::vector<RunRecord>& runs);

} // namespace bot
