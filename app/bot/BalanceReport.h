#pragma once
// The balancing report of a bot series: an HTML page with inline SVG charts
// (money, depth, biome, fuel, cuts, offers, parts and levels per run, and the
// runs needed for each milestone) and a JSON file with the same figures beside
// it (report.html -> report.json).
#include <filesystem>
#include <string>
#include <vector>

#include "app/bot/RunRecord.h"

namespace bot {

struct SeriesInfo {
    unsigned long long seed = 0;
    std::int64_t startBalance = 0; // before the first run
    double wallSeconds = 0.0;
    float frameTime = 0.0f;
};

std::string reportJson(const SeriesInfo& info, const std::vector<RunRecord>& runs);
std::string reportHtml(const SeriesInfo& info, const std::vector<RunRecord>& runs);

// The JSON file that goes with an HTML report: the same name ending in .json.
std::filesystem::path jsonBeside(const std::filesystem::path& html);

// Writes both files; false (with the reason logged) when one could not be written.
bool writeReport(const std::filesystem::path& html, const SeriesInfo& info, const std::vector<RunRecord>& runs);

} // namespace bot
