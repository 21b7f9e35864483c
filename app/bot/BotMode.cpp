/*
 * Runs a bot series from the command line: checks the options, sets up logging, the random seed
 * and the game driver, plays the runs in order and optionally writes the report. Options already
 * parsed into AppOptions are used directly, and parse handles the rest in extra. Each finished run
 * is printed at once and kept for the report. Bad options return 2 before anything is changed;
 * later failures set the code to 1 but still pass through the report and the log cleanup at the
 * end.
 */
#include "app/bot/BotMode.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/bot/BalanceReport.h"
#include "app/bot/BotPlayer.h"
#include "app/drive/SceneDriver.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/save/PersistedKeys.h"
#include "game/save/Stores.h"

namespace bot {

namespace {

const char* kUsage = "usage: drillwright --bot --runs N [--seed S] --data-dir DIR [--report FILE.html] [--dt SECONDS]\n";

struct BotArguments {
    int runs = 1;
    std::string report;
};

// Accepts only the options named here. An option that needs a value but stands last fails the
// hasValue test and ends in the same error as an unknown one. When an option is repeated, the last
// value wins.
bool parse(const std::vector<std::string>& extra, BotArguments& out, std::string& error) {
    for (size_t i = 0; i < extra.size(); ++i) {
        const std::string& a = extra[i];
        if (a == "--bot") continue;
        const bool hasValue = i + 1 < extra.size();
        if (a == "--runs" && hasValue) {
            try {
                out.runs = std::stoi(extra[++i]);
            } catch (...) {
                // stoi throws on text that is no number and on one too big for int; -1 sends both
                // to the range check below.
                out.runs = -1;
            }
            if (out.runs < 1) {
                error = "--runs needs a whole number of at least 1";
                return false;
            }
        } else if (a == "--report" && hasValue) {
            out.report = extra[++i];
        } else {
            error = "unknown or incomplete option " + a;
            return false;
        }
    }
    return true;
}

} // namespace

bool wanted(const std::vector<std::string>& extra) { return std::ranges::find(extra, "--bot") != extra.end(); }

int runFromCommandLine(const eng::AppOptions& options) {
    BotArguments args;
    std::string error;
    if (!parse(options.extra, args, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (!options.dataDir) {
        // Never the player's own saves by accident.
        std::fprintf(stderr, "the bot needs --data-dir DIR (an empty folder is a fresh install)\n%s", kUsage);
        return 2;
    }
    std::error_code made;
    std::filesystem::create_directories(*options.dataDir, made);

    // Only errors reach the terminal: the game's debug lines would drown the run lines.
    eng::setLogToStderr(false);
    // The text is a string_view and need not end in a zero byte, so its length is passed to the
    // format.
    const int sink = eng::addLogSink([](eng::LogLevel level, std::string_view text) {
        if (level == eng::LogLevel::Error) std::fprintf(stderr, "error: %.*s\n", static_cast<int>(text.size()), text.data());
    });

    const unsigned long long seed = options.seed.value_or(1);
    // Seeded before the driver is built, so that draws from this generator during loading also
    // follow the seed.
    eng::rng().seed(seed);
    BotSettings settings;
    // Within 1e-6 of 1/60 the option counts as not given and the bot keeps its own default; 0.0333
    // is taken over.
    if (std::abs(options.frameTime - 1.0f / 60.0f) > 1e-6f) settings.frameTime = options.frameTime; // --dt given

    drive::DriverOptions driverOptions;
    driverOptions.dataFolder = *options.dataDir;
    if (options.dataRoot) driverOptions.dataRoot = *options.dataRoot; // a copy of the data to balance
    driverOptions.screen = eng::Vec2(static_cast<float>(options.width), static_cast<float>(options.height));
    driverOptions.frameTime = settings.frameTime;
    const auto started = std::chrono::steady_clock::now();
    std::vector<RunRecord> runs;
    int code = 0;
    SeriesInfo info;
    {
        drive::SceneDriver game(driverOptions);
        // Read before the first run, since the shopping in playRun changes the money.
        info.startBalance = game::Stores::preferences().getInt(std::string(game::kMoneyAmountKey));
        if (!game.loaded()) {
            code = 1;
        } else {
            BotPlayer player(game, settings);
            for (int n = 1; n <= args.runs; ++n) {
                auto record = player.playRun(n);
                // A failed run ends the series, as the next one would start from a game left in
                // the middle. The runs before it stay in the list for the report.
                if (!record) {
                    std::fprintf(stderr, "run %d could not be played to its end\n", n);
                    code = 1;
                    break;
                }
                // The casts give %lld exactly the type it expects, whatever type the record's
                // fields have.
                std::printf("run %3d: %6.1f m, %s, earned %lld, spent %lld, balance %lld, %.0f s of game time\n", n,
                            record->depth, kBiomeNames[static_cast<size_t>(std::clamp(record->stage, 0, 4))],
                            static_cast<long long>(record->earned), static_cast<long long>(record->spent),
                            static_cast<long long>(record->balance), record->gameSeconds);
                // Shows each line as its run ends, even when the output goes to a pipe or file.
                std::fflush(stdout);
                runs.push_back(std::move(*record));
            }
        }
    }
    info.seed = seed;
    info.frameTime = settings.frameTime;
    // Taken after the driver's block has closed, so loading and shutting down the game are
    // included.
    info.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!args.report.empty() && !writeReport(args.report, info, runs)) code = 1;
    // Removed only after writeReport, whose error messages reach the terminal through this sink.
    eng::removeLogSink(sink);
    eng::setLogToStderr(true);
    return code;
}

} // namespace bot
