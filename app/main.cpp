// Drillwright: steer a drilling machine down through a destructible underground.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "app/Bootstrap.h"
#include "app/DataReloadSystem.h"
#include "app/WindowMemory.h"
#include "app/bot/BotMode.h"
#include "app/replay/ReplayMode.h"
#include "app/sandbox/ScriptedCarving.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/platform/app_options.h"
#include "engine/platform/game_loop.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/render_scene/render_system.h"
#include "engine/storage/data_directory.h"
#include "game/save/Stores.h"

namespace {

// Goes to stderr after a refused option and to stdout for --help.
const char* kUsage = "usage: drillwright [--headless] [--frames N] [--dt SECONDS] [--screenshot FILE.png]\n"
                     "                   [--seed N] [--data-dir DIR] [--size WxH] [--scene NAME] [--msaa N]\n"
                     "                   [--frames-out DIR] [--demo] [--data-root DIR] [--watch-data]\n"
                     "                   [--record FILE | --replay FILE]\n"
                     "  --frames-out DIR  writes every rendered frame as DIR/frame-00001.png ... (for videos)\n"
                     "  --scene NAME  starts in another scene: workshop (the game), sandbox or merge-demo\n"
                     "  --demo  a scripted finger carves tunnels (for screenshots and soak runs)\n"
                     "  --data-root DIR  reads the game's data from DIR (a mod, a test copy)\n"
                     "  --watch-data  reads the data again when a file under it changes (F5 does it any time)\n"
                     "  --record FILE  records the run: its start, every frame's step and input, its end state\n"
                     "  --replay FILE  plays a recording back (in a window, or --headless) and says whether\n"
                     "                 it ends the same; exit code 3 when it does not\n"
                     "       drillwright --bot --runs N [--seed S] --data-dir DIR [--report FILE.html]\n"
                     "  --bot  a bot plays N runs headless and writes a balancing report\n";

// Returns 0 so that main can end a headless run with this call as its exit code.
int printSummary(const eng::Scene& scene, const eng::LoopStats& stats) {
    std::printf("Ran %ld frames (%.1f s of game time) in %.2f s: %zu objects, %zu components, %ld physics steps\n",
                stats.frames, scene.time().gameSeconds, stats.seconds, scene.objectCount(), scene.componentCount(),
                scene.physicsStepCount());
    return 0;
}

} // namespace

// Exit code 2 means the command line asked for something that cannot be done, 1 that setup, a
// recording or the writing of frames failed; the bot and replay modes bring their own codes. The
// steps build on each other: seed, stores, content, scene, recording, first load. Moving one
// across another changes what a recording captures or what the scene finds when it loads.
int main(int argc, char** argv) {
    std::string error;
    auto options = eng::AppOptions::parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), kUsage);
        return 2;
    }
    // Has to come before the loop below, which refuses every extra option it does not know and
    // would refuse the bot's too.
    if (bot::wanted(options->extra)) return bot::runFromCommandLine(*options);
    bool demo = false;
    // Options are taken in the order given: --help after an unknown option is not reached, because
    // the unknown one has already ended the run with 2.
    for (const std::string& extra : options->extra) {
        if (extra == "--demo") {
            demo = true;
            continue;
        }
        if (extra == "--help" || extra == "-h") {
            std::printf("%s", kUsage);
            return 0;
        }
        std::fprintf(stderr, "unknown option %s\n%s", extra.c_str(), kUsage);
        return 2;
    }
    if (options->replay && demo) {
        std::fprintf(stderr, "--replay plays the recorded input; it cannot go with --demo.\n%s", kUsage);
        return 2;
    }
    // A reload because a file changed is no input a recording could keep (F5 is).
    if ((options->record || options->replay) && options->watchData) {
        std::fprintf(stderr, "--watch-data cannot go with --record or --replay; F5 reloads and is recorded.\n%s",
                     kUsage);
        return 2;
    }
    // Leaves before the generators are seeded and the player's stores are opened; runReplay seeds
    // from the recording and opens stores in a temporary folder instead.
    if (options->replay) return app::runReplay(*options);
    // New ground every run unless a seed asks for a reproducible one.
    const std::uint64_t seed = options->seed ? *options->seed : std::random_device{}();
    // Both generators start from the same number, before content and scene load. The number is
    // kept because the recording's header stores it, and a replay seeds both from there.
    eng::rng().seed(seed);
    eng::effectsRng().seed(seed);
    if (options->headless && options->framesOut) {
        std::fprintf(stderr, "--frames-out needs rendering; it cannot go with --headless.\n%s", kUsage);
        return 2;
    }
    // The last argument 0 keeps a driver that is already set in the environment.
    if (options->headless) setenv("SDL_AUDIODRIVER", "dummy", 0); // no sound card wanted

    std::filesystem::path dataDir = eng::resolveDataDirectory("Drillwright", "Drillwright", options->dataDir);
    if (dataDir.empty()) {
        std::fprintf(stderr, "No folder for saves could be found or made; try --data-dir DIR.\n");
        return 1;
    }
    // Opened this early because the recording's header takes a snapshot of the stores and the
    // window's placement is read from the preferences.
    game::Stores::open(dataDir);

    app::Content content;
    std::vector<eng::LoadError> errors;
    // The errors are collected rather than stopping at the first, so one start lists every problem
    // loadContent reported.
    if (!app::loadContent(options->dataRoot.value_or(app::defaultDataRoot()), content, errors)) {
        for (auto& e : errors) eng::logError(e.text());
        std::fprintf(stderr, "The game data has %zu problem(s); see above.\n", errors.size());
        return 1;
    }

    // The scene is chosen in the content, before prepareScene gets it; both paths below then call
    // loadNow(0) whatever name was given.
    if (options->scene && !app::startWith(content, *options->scene)) {
        std::fprintf(stderr, "There is no scene named %s.\n", options->scene->c_str());
        return 2;
    }

    // Declared before the loop and the recording because both refer to it, so it is destroyed
    // after them.
    eng::Scene scene;
    app::prepareScene(scene, content);
    // Called without --watch-data too, since F5 reloads the data in any run; the last argument
    // adds the watching of files.
    app::enableDataReload(scene, content, options->scene.value_or(""), options->watchData);
    eng::GameLoop loop(scene);
    sandbox::ScriptedCarving carving;
    if (demo) {
        // Holds carving and scene by reference, so both must live as long as the loop runs. The
        // screen size is asked for every frame instead of being remembered from the start.
        loop.setBeforeFrame(
            [&](long frame) { carving.feed(scene.input(), frame, scene.system<eng::RenderSystem>()->screenSize()); });
    }
    // Begun just before the scene loads: its start writes to the stores, and the
    // recording keeps them as they were, with the screen size the load sees.
    app::Recording recording;
    // Also true when no recording was asked for, so both paths can write "!startRecording() ||
    // !loadNow(0)": the recording begins first, and the scene is not loaded if its file cannot be
    // begun.
    auto startRecording = [&] {
        if (!options->record) return true;
        std::string why;
        const eng::Vec2 screen = scene.system<eng::RenderSystem>()->screenSize();
        if (!recording.begin(*options->record, app::recordingHeader(content, seed, screen, options->scene.value_or("")),
                             why)) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return false;
        }
        // Attached only once begin has succeeded, so the loop is never given a recorder whose file
        // could not be begun.
        recording.attach(loop, scene);
        return true;
    };

    if (options->headless) {
        // Set before startRecording, which reads this size back for the header, and before the
        // load.
        scene.system<eng::RenderSystem>()->setScreenSize(eng::Vec2(options->width, options->height));
        if (!startRecording() || !scene.loadNow(0)) return 1;
        // A negative count stands for no --frames. A headless run then gets 300 frames, which is 5
        // s of game time at a step of 1/60 s; --frames 0 stays 0.
        eng::LoopStats stats = loop.runHeadless(options->frames < 0 ? 300 : options->frames, options->frameTime);
        // Quits before the end state is taken in finish; playBackHeadless keeps the same order, so
        // the two end states are comparable.
        scene.quit();
        if (options->record && recording.finish(scene) != 0) return 1;
        return printSummary(scene, stats);
    }

    eng::WindowSettings settings;
    settings.width = options->width;
    settings.height = options->height;
    settings.msaaSamples = options->msaaSamples;
    // Pictures (screenshots, recorded frames) keep the size asked for and leave the player's window alone.
    const bool fixedFrames = options->screenshot || options->framesOut;
    // The stored placement is fitted in with the display areas there are now, and restoreWindow is
    // told whether the size came from the command line.
    if (!fixedFrames)
        settings = app::restoreWindow(settings, app::readStoredWindow(game::Stores::preferences()),
                                      eng::Window::usableDisplayAreas(), options->sizeGiven);
    auto window = eng::Window::open(settings);
    if (!window) {
        std::fprintf(stderr, "No window could be opened; try --headless.\n");
        return 1;
    }
    auto* render = scene.system<eng::RenderSystem>();
    // Set before the recording and the load, so the render system already has its renderer when
    // the screen size is read and the scene is built.
    render->setRenderer(&window->renderer());
    if (!startRecording() || !scene.loadNow(0)) return 1;
    // A run for pictures without --frames ends after 60 frames; in ordinary play the negative
    // count is passed on as it is.
    int frames = fixedFrames && options->frames < 0 ? 60 : options->frames;
    // Shared between the callback below, which clears it on the first failed write, and the exit
    // code at the end.
    bool framesWritten = true;
    if (options->framesOut) {
        std::error_code madeFolder;
        // With an error code this does not throw; a folder that could not be made shows up as a
        // failed write of the first frame.
        std::filesystem::create_directories(*options->framesOut, madeFolder);
    }
    app::WindowMemory windowMemory(game::Stores::preferences());
    loop.setAfterFrame([&](long frame) {
        if (!fixedFrames) windowMemory.observe(window->placement(), scene.time().realSeconds);
        if (!options->framesOut) return;
        // Each frame is read back before it is presented, like the screenshot.
        std::string file = options->frameFile(frame + 1);
        // Once a write has failed, the first test stops any further attempt, while the game itself
        // runs on.
        if (framesWritten && !window->renderer().writeScreenshot(file)) {
            eng::logError("Could not write the frame " + file);
            framesWritten = false; // one error, not one a frame
        }
    });
    int code = loop.runWindowed(*window, *render, frames, options->frameTime, options->screenshot.value_or(""));
    // A failed recording turns 0 into 1 but does not hide a code the loop already returned.
    if (options->record && recording.finish(scene) != 0) code = code != 0 ? code : 1;
    if (!fixedFrames) {
        // Catches a placement that changed after the last frame's callback; the flush must come
        // before the stores close, as it works on the preferences.
        windowMemory.observe(window->placement(), scene.time().realSeconds);
        windowMemory.flush();
    }
    game::Stores::close(); // closing the window and the Quit button both end here
    // The loop's or recording's code goes first; a clean run that lost frames still ends with 1.
    return code != 0 ? code : (framesWritten ? 0 : 1);
}
