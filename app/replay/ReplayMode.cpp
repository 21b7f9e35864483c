/*
 * Records a run and plays it back, then judges whether both ended alike. For a recording, the
 * header captures the start, the recorder is hung into the game loop, and the end state closes the
 * file. For a replay, the file is read and checked against the game's data, the recorded start is
 * rebuilt, and a player drives the loop in its place. Both sides use the same state hash and end
 * state, which makes them comparable. The generators and stores are shared by the whole process,
 * so seeding, opening and filling the stores must come before the scene loads, and closing them
 * after it is gone.
 */
#include "app/replay/ReplayMode.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/DataReloadSystem.h"
#include "app/replay/DataHash.h"
#include "app/replay/RunState.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/platform/app_options.h"
#include "engine/platform/game_loop.h"
#include "engine/platform/replay_player.h"
#include "engine/platform/window.h"
#include "engine/render_scene/render_system.h"
#include "game/save/Stores.h"

namespace fs = std::filesystem;

namespace app {

namespace {

// Takes the file name without its folder and last extension: "scenes/workshop.json" would give
// "workshop". An index out of range, as with no scenes at all, gives an empty name.
std::string sceneName(const Content& content, int index) {
    if (index < 0 || index >= static_cast<int>(content.scenes.size())) return {};
    return fs::path(content.scenes[static_cast<size_t>(index)]).stem().string();
}

// A data folder of the replay's own, gone when the replay is over.
class TemporaryDataFolder {
public:
    // mkdtemp makes the folder and writes its real name over the X's in pattern. If it fails,
    // path_ stays empty, and callers must check for that before opening stores there.
    TemporaryDataFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "drillwright-replay-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryDataFolder() {
        std::error_code ec;
        // Removes only a folder this object made itself; errors are dropped, as a destructor must
        // not throw.
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    TemporaryDataFolder(const TemporaryDataFolder&) = delete;
    TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Everything a replay starts from, in the order a recorded run had it: the seed, the
// stores, the scene with its systems and screen size. False when the scene is unknown.
bool preparePlayback(const Content& base, const eng::Replay& replay, const fs::path& folder, eng::Scene& scene) {
    // Seeded here as well as in runReplay, because playBackHeadless can be called without it.
    eng::rng().seed(replay.header.seed);
    eng::effectsRng().seed(replay.header.seed);
    game::Stores::open(folder);
    // The stores must be open to be filled, and filled before the scene loads, so that it finds
    // what the recorded run found.
    restoreStores(replay.header.stores);
    // startWith changes the content it is given; the copy leaves the caller's as it was for
    // another replay.
    Content content = base;
    if (!replay.header.scene.empty() && !startWith(content, replay.header.scene)) return false;
    prepareScene(scene, content);
    // As in play, F5 reads the data again (it is recorded like any key); the data is the
    // recording's, as its hash said, so the reload builds the same scene.
    enableDataReload(scene, content, replay.header.scene, false);
    scene.system<eng::RenderSystem>()->setScreenSize(
        eng::Vec2(static_cast<float>(replay.header.width), static_cast<float>(replay.header.height)));
    return true;
}

// A name the summary lacks gives "(none)", so in describeOutcome a value missing from the replay
// shows up as a difference.
std::string valueOf(const eng::ReplaySummary& summary, const std::string& name) {
    for (const auto& [key, value] : summary)
        if (key == name) return value;
    return "(none)";
}

} // namespace

eng::ReplayHeader recordingHeader(const Content& content, std::uint64_t seed, eng::Vec2 screen,
                                  const std::string& scene) {
    eng::ReplayHeader header;
    header.seed = seed;
    // The header keeps whole pixels, so a fraction is cut off: 540.5 becomes 540.
    header.width = static_cast<int>(screen.x);
    header.height = static_cast<int>(screen.y);
    // The first scene is written by name, so the replay looks it up by name too and not by its
    // position.
    header.scene = scene.empty() ? sceneName(content, 0) : scene;
    header.dataHash = hashDataFolder(content.dataRoot);
    // Needs the stores open and the scene not yet loaded, since loading may already write to them.
    header.stores = snapshotStores();
    return header;
}

bool Recording::begin(const std::string& file, const eng::ReplayHeader& header, std::string& error) {
    file_ = file;
    return recorder_.begin(file, header, error);
}

// The probe keeps a reference to the scene and the loop a pointer to recorder_, so the scene and
// this object must stay in place until the loop has stopped.
void Recording::attach(eng::GameLoop& loop, const eng::Scene& scene) {
    recorder_.setStateProbe([&scene] { return stateHash(scene); });
    loop.setRecorder(&recorder_);
}

// Called after the last frame, because the end state includes the recorder's frame count at that
// moment.
int Recording::finish(const eng::Scene& scene) {
    std::string error;
    if (!recorder_.finish(endState(scene, recorder_.frames()), error)) {
        std::fprintf(stderr, "The recording %s is incomplete: %s\n", file_.c_str(), error.c_str());
        return 1;
    }
    std::error_code ec;
    // The size is for the message alone: if it cannot be read, 0 is printed and the recording
    // still counts as written.
    const auto bytes = fs::file_size(file_, ec);
    std::printf("Recorded %ld frames into %s (%llu bytes)\n", recorder_.frames(), file_.c_str(),
                static_cast<unsigned long long>(ec ? 0 : bytes));
    return 0;
}

bool canReplay(const Content& content, const eng::Replay& replay, std::string& error) {
    // Reads every data file again, so the check sees the data as it is now on disk.
    const std::uint64_t here = hashDataFolder(content.dataRoot);
    if (replay.header.dataHash != here) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "the recording was made with other game data (data hash %016llx, this game's is %016llx); "
                      "it would not play the same here",
                      static_cast<unsigned long long>(replay.header.dataHash), static_cast<unsigned long long>(here));
        error = text;
        return false;
    }
    // A negative index means that no scene has this name.
    if (sceneIndex(content, replay.header.scene) < 0) {
        error = "the recording starts in a scene this game has not: " + replay.header.scene;
        return false;
    }
    return true;
}

PlaybackResult playBackHeadless(const Content& content, const eng::Replay& replay) {
    PlaybackResult result;
    TemporaryDataFolder folder;
    // The untouched result, not complete and with an empty end, is how a replay that never started
    // is reported.
    if (folder.path().empty()) {
        eng::logError("No temporary folder for the replay could be made");
        return result;
    }
    {
        // The inner block ends the scene before the stores close below; the temporary folder,
        // declared first, is removed last, when nothing has files open in it.
        eng::Scene scene;
        if (preparePlayback(content, replay, folder.path(), scene) && scene.loadNow(0)) {
            eng::ReplayPlayer player(replay);
            player.setStateProbe([&scene] { return stateHash(scene); });
            eng::GameLoop loop(scene);
            const eng::LoopStats stats = loop.runReplayHeadless(player);
            scene.quit();
            // Fewer frames than recorded means the replay stopped early, and then its end state is
            // not compared.
            result.complete = stats.frames == player.frameCount();
            result.frames = stats.frames;
            result.firstDivergence = player.firstDivergence();
            result.end = endState(scene, stats.frames);
            // Taken while the stores are still open and their folder exists.
            result.storesAtEnd = snapshotStores();
        }
    }
    // Also runs when the scene did not load, as preparePlayback opens the stores before anything
    // in it can fail.
    game::Stores::close();
    return result;
}

// An early stop is told first, since its end state belongs to another frame than the recorded one
// and would differ for that reason alone.
std::string describeOutcome(const eng::Replay& replay, const PlaybackResult& result) {
    if (!result.complete)
        return "The replay stopped after " + std::to_string(result.frames) + " of " +
            std::to_string(replay.frames.size()) + " frames; its end was not compared.";
    if (result.matches(replay))
        return "The replay matches the recording: " + std::to_string(result.frames) + " frames, money " +
            valueOf(result.end, "money") + ", stage " + valueOf(result.end, "stage") + ", depth " +
            valueOf(result.end, "depth") + ".";
    std::string text = "The replay diverged at the end:";
    for (const auto& [name, recorded] : replay.end) {
        const std::string replayed = valueOf(result.end, name);
        // Lists the differing values only: money 120 against 95 adds " money recorded 120,
        // replayed 95;".
        if (replayed != recorded) text += " " + name + " recorded " + recorded + ", replayed " + replayed + ";";
    }
    // The stored frame counts from 0, so 41 is printed as frame 42. This can be the only
    // difference listed, because a match also needs every state checked on the way to agree.
    if (result.firstDivergence)
        text += " the state first differed after frame " + std::to_string(*result.firstDivergence + 1) + ".";
    else
        text += " every state checked on the way matched.";
    return text;
}

int runReplay(const eng::AppOptions& options) {
    eng::Replay replay;
    std::string error;
    if (!eng::readReplay(*options.replay, replay, error)) {
        std::fprintf(stderr, "Cannot replay: %s\n", error.c_str());
        return 1;
    }
    // Refused rather than ignored, so nobody believes that a seed or scene given here had an
    // effect.
    if (options.seed || options.record || options.scene) {
        std::fprintf(stderr, "Cannot replay: --replay takes its seed and scene from the recording and records nothing\n");
        return 1;
    }
    // The same order as a recorded start: the seed before anything is loaded.
    eng::rng().seed(replay.header.seed);
    eng::effectsRng().seed(replay.header.seed);
    if (options.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);

    Content content;
    std::vector<eng::LoadError> errors;
    if (!loadContent(options.dataRoot.value_or(defaultDataRoot()), content, errors)) {
        for (auto& e : errors) eng::logError(e.text());
        std::fprintf(stderr, "The game data has %zu problem(s); see above.\n", errors.size());
        return 1;
    }
    // Checked before any window or store is opened, so a refused recording leaves nothing to undo.
    if (!canReplay(content, replay, error)) {
        std::fprintf(stderr, "Cannot replay %s: %s\n", options.replay->c_str(), error.c_str());
        return 1;
    }

    PlaybackResult result;
    if (options.headless) {
        result = playBackHeadless(content, replay);
    } else {
        TemporaryDataFolder folder;
        if (folder.path().empty()) {
            std::fprintf(stderr, "No temporary folder for the replay could be made.\n");
            return 1;
        }
        eng::WindowSettings settings;
        // Asks for the recorded size; the fixed screen size below holds even if the window comes
        // out different.
        settings.width = replay.header.width;
        settings.height = replay.header.height;
        settings.msaaSamples = options.msaaSamples;
        auto window = eng::Window::open(settings);
        if (!window) {
            std::fprintf(stderr, "No window could be opened; try --headless.\n");
            return 1;
        }
        {
            eng::Scene scene;
            if (preparePlayback(content, replay, folder.path(), scene)) {
                auto* render = scene.system<eng::RenderSystem>();
                // The window is declared outside this block, so its renderer outlives the scene
                // that draws with it.
                render->setRenderer(&window->renderer());
                // The scene loads for the recorded screen, whatever size this window got.
                render->setFixedScreenSize(eng::Vec2(static_cast<float>(replay.header.width),
                                                     static_cast<float>(replay.header.height)));
                if (scene.loadNow(0)) {
                    eng::ReplayPlayer player(replay);
                    player.setStateProbe([&scene] { return stateHash(scene); });
                    eng::GameLoop loop(scene);
                    const eng::LoopStats stats = loop.runReplayWindowed(*window, *render, player);
                    // Closing the window early leaves fewer frames than the player holds, so the
                    // result is not complete.
                    result.complete = stats.frames == player.frameCount();
                    result.frames = stats.frames;
                    result.firstDivergence = player.firstDivergence();
                    result.end = endState(scene, stats.frames);
                }
            }
        }
        // After the scene's block and before the folder's end, the same order as in
        // playBackHeadless.
        game::Stores::close();
    }
    // The end state is filled in only after the loop has run, so an empty one means that the
    // replay never started.
    if (result.end.empty()) {
        std::fprintf(stderr, "Cannot replay %s: its scene did not load.\n", options.replay->c_str());
        return 1;
    }
    std::printf("%s\n", describeOutcome(replay, result).c_str());
    if (!result.complete) return 0; // the player closed the window: nothing to judge
    // 3 is kept for a replay that ran to its end and differed, so a script can tell it from a
    // recording that could not be played (1).
    return result.matches(replay) ? 0 : 3;
}

} // namespace app
