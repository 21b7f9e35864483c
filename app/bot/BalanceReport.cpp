/*
 * Turns the records of a bot series into an HTML page and a JSON document and writes both to disk.
 * writeReport hands the same info and run list to both builders, and each works out the milestones
 * from those runs with milestonesOf. The page is streamed top to bottom into one string stream,
 * and its per-run charts take their series from column. Runs stay in the order given, so position
 * i means the same run in the labels, series and table. A negative milestone means not reached:
 * the page shows words or no bar for it, while the JSON keeps the number.
 */
#include "app/bot/BalanceReport.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <sstream>

#include "app/bot/SvgChart.h"
#include "engine/core/log.h"

namespace bot {

namespace {

// Indexed by part like kPartNames, partsOwned and levels, so a part keeps its colour across the
// parts, level and upgrade charts.
constexpr const char* kPartColors[] = {"#d97706", "#7c3aed", "#dc2626", "#0891b2"};
// Same order as RunRecord::cuts: sand, rock, silver, gold.
constexpr const char* kCutColors[] = {"#e4c590", "#8b8f98", "#b8c4d6", "#f2b705"};
// One colour for each stage 0 to 4; the depth chart reads all five.
constexpr const char* kBiomeColors[] = {"#5fa83a", "#7cc6e8", "#e8c872", "#c2452d", "#8e5bd6"};

// Rounds to the given number of decimals: fixed(0.016667, 4) gives "0.0167" and fixed(12.34) gives
// "12.3". snprintf stays within the buffer, so a text longer than 47 characters would be cut off
// rather than overrun it.
std::string fixed(double v, int decimals = 1) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// Wraps the text in double quotes and puts a backslash before each quote or backslash inside it,
// since either one bare would end or distort the JSON string.
std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The length comes from the array's type, so the same code writes the four parts and the longer
// stage list. The separator goes before every element but the first, which leaves no trailing
// comma.
template <class T, size_t N>
std::string jsonArray(const std::array<T, N>& values) {
    std::string out = "[";
    for (size_t i = 0; i < N; ++i) out += (i ? ", " : "") + std::to_string(values[i]);
    return out + "]";
}

// The range is checked before the cast to size_t, because a negative stage would become a huge
// index. Stage -1 or 5 gives "?", and a random mode run gets " (random)" after its name.
std::string biomeOf(const RunRecord& r) {
    const std::string name = r.stage >= 0 && r.stage < 5 ? kBiomeNames[static_cast<size_t>(r.stage)] : "?";
    return r.randomMode ? name + " (random)" : name;
}

// Zero is a real count here; only a negative number means the milestone was not reached.
std::string runsText(int runs) { return runs < 0 ? "not reached" : std::to_string(runs); }

std::vector<std::string> runNumbers(const std::vector<RunRecord>& runs) {
    std::vector<std::string> out;
    for (const RunRecord& r : runs) out.push_back(std::to_string(r.number));
    return out;
}

// f picks the field. The fields have different number types, so each value is cast to the double
// the charts take. One value comes out per run, zeros included, which keeps a series aligned with
// the labels from runNumbers.
template <class F>
std::vector<double> column(const std::vector<RunRecord>& runs, F f) {
    std::vector<double> out;
    for (const RunRecord& r : runs) out.push_back(static_cast<double>(f(r)));
    return out;
}

} // namespace

// Only the last extension is replaced: "out/series.v2.html" becomes "out/series.v2.json". The work
// is done on a copy, so the caller's path is unchanged.
std::filesystem::path jsonBeside(const std::filesystem::path& html) {
    std::filesystem::path json = html;
    return json.replace_extension(".json");
}

std::string reportJson(const SeriesInfo& info, const std::vector<RunRecord>& runs) {
    const SeriesMilestones m = milestonesOf(runs);
    std::ostringstream j;
    j << "{\n  \"seed\": " << info.seed << ",\n  \"start_balance\": " << info.startBalance
      << ",\n  \"frame_seconds\": " << fixed(info.frameTime, 4) << ",\n  \"wall_seconds\": " << fixed(info.wallSeconds, 2)
      << ",\n  \"runs\": [";
    // With no runs the loop writes nothing and "runs" is an empty array.
    for (size_t i = 0; i < runs.size(); ++i) {
        const RunRecord& r = runs[i];
        // "stage" is written as stored, but the biome name is looked up with the stage clamped to
        // 0..4, so a stage of 7 still gets the name at index 4 instead of reading past the array.
        j << (i ? "," : "") << "\n    {\"run\": " << r.number << ", \"game_seconds\": " << fixed(r.gameSeconds, 2)
          << ", \"earned\": " << r.earned << ", \"spent\": " << r.spent << ", \"balance\": " << r.balance
          << ", \"depth\": " << fixed(r.depth, 3) << ", \"stage\": " << r.stage << ", \"biome\": "
          << jsonString(kBiomeNames[static_cast<size_t>(std::clamp(r.stage, 0, 4))])
          << ", \"random_mode\": " << (r.randomMode ? "true" : "false") << ", \"fuel_used\": " << fixed(r.fuelUsed, 2)
          << ",\n     \"parts_owned\": " << jsonArray(r.partsOwned) << ", \"levels\": " << jsonArray(r.levels)
          << ", \"cuts\": {\"sand\": " << r.cuts[0] << ", \"rock\": " << r.cuts[1] << ", \"silver\": " << r.cuts[2]
          << ", \"gold\": " << r.cuts[3] << "}, \"offers\": {\"gas\": " << r.gasOffers
          << ", \"fast_drill\": " << r.drillOffers << ", \"gem\": " << r.gemOffers << ", \"barrier\": " << r.barriers
          << "}, \"bought\": [";
        for (size_t b = 0; b < r.bought.size(); ++b) j << (b ? ", " : "") << jsonString(r.bought[b]);
        j << "]}";
    }
    // Milestones go out as raw numbers, so a reader of the JSON must take a negative value as not
    // reached.
    j << "\n  ],\n  \"part_names\": [\"Drill\", \"Grinder\", \"Magnet\", \"Propeler\"],\n  \"runs_needed\": {"
      << "\n    \"stage\": " << jsonArray(m.stageReached) << ",\n    \"random_mode\": " << m.randomMode
      << ",\n    \"first_purchase\": " << jsonArray(m.firstPurchase) << ",\n    \"level\": [";
    // One inner array per part; within it, index l stands for level l + 1.
    for (size_t k = 0; k < 4; ++k) j << (k ? ", " : "") << jsonArray(m.level[k]);
    j << "]\n  }\n}\n";
    return j.str();
}

std::string reportHtml(const SeriesInfo& info, const std::vector<RunRecord>& runs) {
    const SeriesMilestones m = milestonesOf(runs);
    const std::vector<std::string> numbers = runNumbers(runs);
    std::ostringstream h;
    h << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<title>Drillwright balancing report</title>\n<style>\n"
      << "body{font-family:'DejaVu Sans',Verdana,sans-serif;background:#f3f4f6;color:#1f2937;margin:0;padding:24px 32px}\n"
      << "h1{font-size:26px;margin:0 0 4px}h2{font-size:19px;margin:28px 0 10px}\n"
      << ".sub{color:#6b7280;margin-bottom:18px}\n"
      << ".cards{display:flex;gap:14px;flex-wrap:wrap}.card{background:#fff;border:1px solid #d8dde6;"
      << "border-radius:10px;padding:12px 16px;min-width:140px}.card b{display:block;font-size:22px}\n"
      << ".card span{color:#6b7280;font-size:13px}\n"
      << "svg.chart{display:block;margin:10px 0;max-width:100%;height:auto}\n"
      << "svg .title{font-size:17px;font-weight:bold;fill:#111827}svg .tick{font-size:12px;fill:#4b5563}\n"
      << "svg .axis{font-size:13px;fill:#374151}svg .legend{font-size:13px;fill:#374151}\n"
      << "table{border-collapse:collapse;background:#fff;font-size:13px;margin:8px 0}\n"
      << "th,td{border:1px solid #d8dde6;padding:4px 8px;text-align:right}th{background:#e5e7eb}\n"
      << "td.l,th.l{text-align:left}\n</style>\n</head>\n<body>\n";
    // The 0.0 start value makes the sum a double; an integer 0 would drop the fraction at each
    // step.
    const double gameSeconds =
        std::accumulate(runs.begin(), runs.end(), 0.0, [](double s, const RunRecord& r) { return s + r.gameSeconds; });
    h << "<h1>Drillwright balancing report</h1>\n<div class=\"sub\">" << runs.size() << " runs played by the bot, seed "
      << info.seed << ", frames of " << fixed(info.frameTime * 1000.0, 0) << " ms, " << fixed(gameSeconds / 60.0)
      << " minutes of game time in " << fixed(info.wallSeconds) << " s";
    // The speed is left out when no wall time was measured, which avoids dividing by zero. 1800 s
    // of game time in 60 s prints as "30x real time".
    if (info.wallSeconds > 0.0) h << " (" << fixed(gameSeconds / info.wallSeconds, 0) << "x real time)";
    h << "</div>\n";

    // Null for an empty series; the cards below test it before they touch a run and show "-"
    // instead.
    const RunRecord* last = runs.empty() ? nullptr : &runs.back();
    h << "<div class=\"cards\">\n";
    // Writes straight into h, so the cards appear in the order of the calls. Both texts are
    // escaped here and callers pass them plain.
    auto card = [&](const std::string& value, const std::string& what) {
        h << "<div class=\"card\"><b>" << escapeXml(value) << "</b><span>" << escapeXml(what) << "</span></div>\n";
    };
    card(last ? biomeOf(*last) : "-", "biome after the last run");
    // max_element returns the end iterator for an empty list, which must not be dereferenced, so
    // the test of last has to come first.
    card(last ? fixed(std::max_element(runs.begin(), runs.end(), [](auto& a, auto& b) { return a.depth < b.depth; })->depth, 0) + " m" : "-",
         "best depth");
    card(runsText(m.stageReached[1]), "runs to the second biome");
    card(runsText(m.randomMode), "runs to random mode");
    card(last ? std::to_string(last->balance) : "-", "balance at the end");
    h << "</div>\n";

    h << "<h2>Money</h2>\n";
    h << svgChart({"Money earned and spent per run", "run", "money",
                   numbers,
                   {{"earned in the run", "#16a34a", column(runs, [](auto& r) { return r.earned; })},
                    {"spent in the workshop before it", "#dc2626", column(runs, [](auto& r) { return r.spent; })}},
                   ChartContent::Style::Bars});
    h << svgChart({"Balance after each run", "run", "money", numbers,
                   {{"balance", "#2563eb", column(runs, [](auto& r) { return r.balance; })}},
                   ChartContent::Style::Lines});

    h << "<h2>Depth and biome</h2>\n";
    {
        ChartContent depth{"Depth reached per run, coloured by the biome stored after it", "run", "metres", numbers, {},
                        ChartContent::Style::StackedBars};
        // Each biome is its own series, and a run has its depth only in the series of its stage
        // and 0 in the others. A 140 m run at stage 2 gives 0, 0, 140, 0, 0, so the stack looks
        // like one bar in that biome's colour.
        for (size_t s = 0; s < 5; ++s)
            depth.series.push_back({kBiomeNames[s], kBiomeColors[s], column(runs, [s](auto& r) {
                                        return static_cast<size_t>(r.stage) == s ? r.depth : 0.0;
                                    })});
        h << svgChart(depth);
    }
    h << "<h2>Fuel, cuts and offers</h2>\n";
    h << svgChart({"Fuel used per run", "run", "seconds of driving", numbers,
                   {{"fuel used", "#0891b2", column(runs, [](auto& r) { return r.fuelUsed; })}},
                   ChartContent::Style::Bars});
    {
        ChartContent cuts{"Paid cuts per run by block kind", "run", "cuts", numbers, {}, ChartContent::Style::StackedBars};
        // Stacking the four kinds makes the full bar height the run's total number of cuts.
        for (size_t k = 0; k < 4; ++k)
            cuts.series.push_back({kCutNames[k], kCutColors[k], column(runs, [k](auto& r) { return r.cuts[k]; })});
        h << svgChart(cuts);
    }
    h << svgChart({"Offers taken per run", "run", "offers", numbers,
                   {{"fuel refill", "#0891b2", column(runs, [](auto& r) { return r.gasOffers; })},
                    {"fast drill", "#f97316", column(runs, [](auto& r) { return r.drillOffers; })},
                    {"gem doubled", "#a855f7", column(runs, [](auto& r) { return r.gemOffers; })},
                    {"barrier broken", "#374151", column(runs, [](auto& r) { return r.barriers; })}},
                   ChartContent::Style::StackedBars});

    h << "<h2>Parts and upgrades</h2>\n";
    {
        ChartContent parts{"Parts owned after each run", "run", "parts bought in total", numbers, {},
                        ChartContent::Style::Lines};
        ChartContent levels{"Upgrade level after each run", "run", "level (1 to 5)", numbers, {},
                         ChartContent::Style::Lines};
        // One pass fills both charts, so their series have the same order and colours.
        for (size_t k = 0; k < 4; ++k) {
            parts.series.push_back({kPartNames[k], kPartColors[k], column(runs, [k](auto& r) { return r.partsOwned[k]; })});
            levels.series.push_back({kPartNames[k], kPartColors[k], column(runs, [k](auto& r) { return r.levels[k]; })});
        }
        h << svgChart(parts) << svgChart(levels);
    }

    h << "<h2>Runs needed</h2>\n";
    {
        std::vector<std::string> names;
        std::vector<double> needed;
        // Starts at 1, as index 0 is the biome before the second one. NAN marks a milestone that
        // was not reached; a 0 would read as reached without playing a run.
        for (size_t s = 1; s < 5; ++s) {
            names.push_back(kBiomeNames[s]);
            needed.push_back(m.stageReached[s] < 0 ? NAN : m.stageReached[s]);
        }
        // names and needed must grow together, as the chart pairs them by position.
        names.push_back("random");
        needed.push_back(m.randomMode < 0 ? NAN : m.randomMode);
        h << svgChart({"Runs needed to reach each biome and random mode (no bar: not within the series)", "biome",
                       "runs", names, {{"runs played", "#16a34a", needed}}, ChartContent::Style::Bars, 1080, 300});
    }
    {
        ChartContent up{"Runs played before each upgrade level was bought (no bar: not within the series)", "level",
                     "runs", {"first part", "level 2", "level 3", "level 4", "level 5"}, {}, ChartContent::Style::Bars,
                     1080, 320};
        for (size_t k = 0; k < 4; ++k) {
            // Five values for the five labels: the first purchase, then levels 2 to 5 from indexes
            // 1 to 4. A first purchase of 1 with levels at 3, 6, -1, -1 gives 1, 3, 6, NAN, NAN.
            std::vector<double> v{m.firstPurchase[k] < 0 ? NAN : m.firstPurchase[k]};
            for (size_t l = 1; l < 5; ++l) v.push_back(m.level[k][l] < 0 ? NAN : m.level[k][l]);
            up.series.push_back({kPartNames[k], kPartColors[k], v});
        }
        h << svgChart(up);
    }
    h << "<table>\n<tr><th class=\"l\">part</th><th>first bought after</th><th>level 2</th><th>level 3</th>"
      << "<th>level 4</th><th>level 5</th></tr>\n";
    // The same figures as in the chart above, with "not reached" spelled out where the chart has
    // no bar.
    for (size_t k = 0; k < 4; ++k) {
        h << "<tr><td class=\"l\">" << kPartNames[k] << "</td><td>" << runsText(m.firstPurchase[k]) << "</td>";
        for (size_t l = 1; l < 5; ++l) h << "<td>" << runsText(m.level[k][l]) << "</td>";
        h << "</tr>\n";
    }
    h << "</table>\n<table>\n<tr>";
    for (size_t s = 1; s < 5; ++s) h << "<th>" << kBiomeNames[s] << "</th>";
    h << "<th>random mode</th></tr>\n<tr>";
    for (size_t s = 1; s < 5; ++s) h << "<td>" << runsText(m.stageReached[s]) << "</td>";
    h << "<td>" << runsText(m.randomMode) << "</td></tr>\n</table>\n";

    h << "<h2>Every run</h2>\n<table>\n<tr><th>run</th><th>game s</th><th>earned</th><th>spent</th><th>balance</th>"
      << "<th>depth m</th><th class=\"l\">biome</th><th>fuel s</th><th>sand</th><th>rock</th><th>silver</th>"
      << "<th>gold</th><th>offers</th><th class=\"l\">parts (level)</th><th class=\"l\">bought before it</th></tr>\n";
    for (const RunRecord& r : runs) {
        std::string parts, bought;
        // Builds "name owned (level)" for each part, such as "Drill 2 (3)" for two owned at level
        // 3.
        for (size_t k = 0; k < 4; ++k)
            parts += std::string(k ? ", " : "") + kPartNames[k] + " " + std::to_string(r.partsOwned[k]) + " (" +
                     std::to_string(r.levels[k]) + ")";
        for (size_t b = 0; b < r.bought.size(); ++b) bought += (b ? ", " : "") + r.bought[b];
        // The offers cell is the sum of the four counters, so 2 refills, 1 fast drill and 1
        // barrier show as 4.
        h << "<tr><td>" << r.number << "</td><td>" << fixed(r.gameSeconds) << "</td><td>" << r.earned << "</td><td>"
          << r.spent << "</td><td>" << r.balance << "</td><td>" << fixed(r.depth) << "</td><td class=\"l\">"
          << escapeXml(biomeOf(r)) << "</td><td>" << fixed(r.fuelUsed) << "</td><td>" << r.cuts[0] << "</td><td>"
          << r.cuts[1] << "</td><td>" << r.cuts[2] << "</td><td>" << r.cuts[3] << "</td><td>"
          << r.gasOffers + r.drillOffers + r.gemOffers + r.barriers << "</td><td class=\"l\">" << escapeXml(parts)
          << "</td><td class=\"l\">" << escapeXml(bought) << "</td></tr>\n";
    }
    h << "</table>\n</body>\n</html>\n";
    return h.str();
}

bool writeReport(const std::filesystem::path& html, const SeriesInfo& info, const std::vector<RunRecord>& runs) {
    // A file that can't be opened puts the stream in a failed state, which the write and close
    // leave set, so one test at the end covers opening, writing and closing.
    auto write = [](const std::filesystem::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
        // Closed before the test because buffered text may reach the disk only now, and a full
        // disk would show up here.
        out.close();
        if (!out) eng::logError("Could not write " + path.string());
        return static_cast<bool>(out);
    };
    const bool pageWritten = write(html, reportHtml(info, runs));
    // The JSON write stands before the && so that it is tried even when the page failed; the other
    // way round, a failed page would skip it.
    return write(jsonBeside(html), reportJson(info, runs)) && pageWritten;
}

} // namespace bot
