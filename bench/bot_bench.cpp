// The bot playing the game headless on one core: simulated game seconds per
// wall second over a series of runs from a fresh install (the workshop, the
// runs, the reloads between them). The game's content is loaded once, before
// the timing, as a long bot series loads it once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "app/bot/BotPlayer.h"
#include "app/drive/SceneDriver.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace {

void BM_BotSeries(benchmark::State& state) {
    eng::setLogToStderr(false);
    { drive::SceneDriver warmUp; } // loads the content shared by every driver
    double gameSeconds = 0.0, wallSeconds = 0.0, cpuSeconds = 0.0;
    int played = 0;
    for (auto _ : state) {
        eng::rng().seed(7);
        drive::DriverOptions options;
        options.frameTime = bot::BotSettings{}.frameTime;
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        drive::SceneDriver game(options);
        bot::BotPlayer player(game, bot::BotSettings{});
        for (int n = 1; n <= static_cast<int>(state.range(0)); ++n) {
            auto run = player.playRun(n);
            if (!run) {
                state.SkipWithError("a run could not be played to its end");
                break;
            }
            gameSeconds += run->gameSeconds;
            ++played;
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    }
    state.counters["x_real_time"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    // The same against the process's processor time: what a core of its own would give on a busy machine.
    state.counters["x_cpu_time"] = cpuSeconds > 0.0 ? gameSeconds / cpuSeconds : 0.0;
    state.counters["runs"] = played;
    eng::setLogToStderr(true);
}
BENCHMARK(BM_BotSeries)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
