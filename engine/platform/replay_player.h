#pragma once
// Plays a recording back: for each recorded frame it puts that frame's input
// into the input state and gives the step it ran with; after the frame it
// compares the state with the hash the recording kept there, and remembers the
// first frame where they differ.
#include <optional>
#include <utility>

#include "engine/core/input_state.h"
#include "engine/core/math.h"
#include "engine/platform/replay_file.h"

namespace eng {

class ReplayPlayer {
public:
    explicit ReplayPlayer(Replay replay);

    const ReplayHeader& header() const { return replay_.header; }
    const ReplaySummary& recordedEnd() const { return replay_.end; }
    long frameCount() const { return static_cast<long>(replay_.frames.size()); }
    void setStateProbe(ReplayStateProbe probe) { probe_ = std::move(probe); }

    // Frame n's input into input (whose frame the caller has begun), in recorded
    // order; returns the frame's step. Frames are fed in order from 0.
    float feed(long frame, InputState& input);
    // The screen size as of the last frame fed.
    Vec2 screen() const { return screen_; }
    // Frame n has run.
    void frameDone(long frame);
    // The first frame after which the state differed from the recording's, if any.
    std::optional<long> firstDivergence() const { return diverged_; }

private:
    Replay replay_;
    ReplayStateProbe probe_;
    Vec2 stick_{0.0f};
    Vec2 screen_{0.0f};
    std::optional<long> diverged_;
};

} // namespace eng
