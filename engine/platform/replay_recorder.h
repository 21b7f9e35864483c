#pragma once
// Records a run while it plays: the loop hands it every frame's step and input
// just before the frame runs and tells it when the frame is over. Only what
// changed is kept (the stick's axes, the screen size), and every so many frames
// a hash of the state, so a replay can tell the first second it went its own way.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/core/input_state.h"
#include "engine/core/math.h"
#include "engine/platform/replay_file.h"

namespace eng {

class ReplayRecorder {
public:
    static constexpr long kCheckEvery = 60; // frames between state hashes

    // Creates the file and writes the header; false with the reason when it cannot.
    bool begin(const std::filesystem::path& file, const ReplayHeader& header, std::string& error);
    void setStateProbe(ReplayStateProbe probe) { probe_ = std::move(probe); }

    // The frame about to run: its step, its input calls and the stick and screen size it sees.
    void captureFrame(float step, const InputState& input, Vec2 screen);
    // The captured frame has run.
    void frameDone();
    // Ends the recording with the end state. False with the reason when the file could not be written.
    bool finish(const ReplaySummary& end, std::string& error);

    bool recording() const { return writer_.open(); }
    long frames() const { return frames_; }

private:
    ReplayWriter writer_;
    ReplayStateProbe probe_;
    ReplayFrame pending_;
    bool captured_ = false;
    Vec2 stick_{0.0f};
    Vec2 screen_{0.0f};
    long frames_ = 0;
};

} // namespace eng
