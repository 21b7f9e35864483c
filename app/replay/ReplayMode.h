#pragma once
// --record and --replay for the game's executable. A recording starts from the
// player's own stores and is written as the game runs; a replay never touches
// them: it runs on a fresh temporary data folder filled with the recorded
// stores, with the recorded seed, screen size and starting scene, and removes
// the folder when it is done. Then it compares the end state with the
// recording's and says whether it matches.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Bootstrap.h"
#include "engine/core/math.h"
#include "engine/platform/replay_file.h"
#include "engine/platform/replay_recorder.h"

namespace eng {
class GameLoop;
class Scene;
struct AppOptions;
} // namespace eng

namespace app {

// The header of a recording that starts now: the seed, the screen, the starting
// scene (empty: the first one), the data's hash and the open stores as they are.
eng::ReplayHeader recordingHeader(const Content& content, std::uint64_t seed, eng::Vec2 screen,
                                  const std::string& scene);

// A recording made while the game runs.
class Recording {
public:
    bool begin(const std::string& file, const eng::ReplayHeader& header, std::string& error);
    // Records every frame the loop runs, with a state hash every so often.
    void attach(eng::GameLoop& loop, const eng::Scene& scene);
    // Ends the file with the scene's end state; prints what was written. Returns an exit code.
    int finish(const eng::Scene& scene);
    eng::ReplayRecorder& recorder() { return recorder_; }

private:
    std::string file_;
    eng::ReplayRecorder recorder_;
};

// Refuses (false, with the reason) a recording of other game data or of a scene this game has not.
bool canReplay(const Content& content, const eng::Replay& replay, std::string& error);

struct PlaybackResult {
    bool complete = false; // every recorded frame ran
    long frames = 0;
    eng::ReplaySummary end; // the replay's end state
    std::optional<long> firstDivergence; // the first frame after which the state differed
    std::vector<eng::ReplayStore> storesAtEnd; // both stores, whole, when the replay was over
    bool matches(const eng::Replay& replay) const { return complete && end == replay.end && !firstDivergence; }
};

// Plays a recording headless on the game's content in a fresh temporary data folder.
// The stores are closed afterwards; the caller reopens its own if it needs them.
PlaybackResult playBackHeadless(const Content& content, const eng::Replay& replay);

// The player's verdict: "matches" or what diverged.
std::string describeOutcome(const eng::Replay& replay, const PlaybackResult& result);

// --replay FILE: reads, checks and plays the recording (headless or in a window) and
// prints the verdict. 0 when it matches, 1 when the file cannot be replayed, 3 when it diverged.
int runReplay(const eng::AppOptions& options);

} // namespace app
