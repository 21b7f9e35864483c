/*
 * Builds the recording one frame at a time: captureFrame fills a pending frame before it runs, and
 * frameDone completes it and passes it to the writer.
 */
#include "engine/platform/replay_recorder.h"

namespace eng {

bool ReplayRecorder::begin(const std::filesystem::path& file, const ReplayHeader& header, std::string& error) {
    // These starting values match the player's, so a first frame that changes neither stores
    // neither.
    stick_ = Vec2(0.0f);
    screen_ = Vec2(static_cast<float>(header.width), static_cast<float>(header.height));
    frames_ = 0;
    captured_ = false;
    return writer_.begin(file, header, error);
}

void ReplayRecorder::captureFrame(float step, const InputState& input, Vec2 screen) {
    if (!writer_.open()) return;
    pending_ = ReplayFrame{};
    pending_.step = step;
    pending_.events = input.receivedEvents();
    if (input.stick != stick_) pending_.stick = stick_ = input.stick;
    if (screen != screen_) pending_.screen = screen_ = screen;
    captured_ = true;
}

void ReplayRecorder::frameDone() {
    if (!writer_.open() || !captured_) return;
    ++frames_;
    // The count is already raised here, so the first hash lands on frame index 59.
    if (probe_ && frames_ % kCheckEvery == 0) pending_.check = probe_();
    writer_.frame(pending_);
    captured_ = false;
}

bool ReplayRecorder::finish(const ReplaySummary& end, std::string& error) {
    captured_ = false; // a frame captured but never run is not part of the recording
    return writer_.finish(end, error);
}

} // namespace eng
