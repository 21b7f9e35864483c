/*
 * Hands a recording back one frame at a time: feed loads a frame's input, the caller runs the
 * frame, and frameDone compares state hashes until the first mismatch.
 */
#include "engine/platform/replay_player.h"

namespace eng {

ReplayPlayer::ReplayPlayer(Replay replay)
    : replay_(std::move(replay)),
      screen_(static_cast<float>(replay_.header.width), static_cast<float>(replay_.header.height)) {}

float ReplayPlayer::feed(long frame, InputState& input) {
    if (frame < 0 || frame >= frameCount()) return 0.0f;
    const ReplayFrame& f = replay_.frames[static_cast<size_t>(frame)];
    // Only changes are stored, so the last stick and screen values carry over to frames without
    // one.
    if (f.stick) stick_ = *f.stick;
    if (f.screen) screen_ = *f.screen;
    input.stick = stick_;
    for (const InputEvent& e : f.events) input.apply(e);
    return f.step;
}

void ReplayPlayer::frameDone(long frame) {
    if (frame < 0 || frame >= frameCount() || diverged_) return;
    const ReplayFrame& f = replay_.frames[static_cast<size_t>(frame)];
    if (f.check && probe_ && probe_() != *f.check) diverged_ = frame;
}

} // namespace eng
