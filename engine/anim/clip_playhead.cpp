/*
 * Moves a playhead through a clip in steps and collects the events passed. A once clip stops at
 * its duration; a looping one is split at its wraps, so each pass reports its own events. time_ is
 * the position within the pass, while played_ keeps growing over the wraps and is what hasPlayed
 * compares.
 */
#include "engine/anim/clip_playhead.h"

#include <algorithm>

namespace eng {
namespace {
// Float time steps rarely add up exactly; 4 x 0.25 must still reach 1.
constexpr float kTimeSlack = 1e-5f;
// A tiny looping clip under a long frame would otherwise loop for ages.
constexpr int kMaxWrapsPerAdvance = 256;

// An event exactly at to is left for the next step unless includeEnd is set, so it is not reported
// twice.
void collect(const AnimClip& clip, float from, float to, bool includeEnd, std::vector<AnimEvent>& out) {
    for (const AnimEvent& e : clip.events)
        if (e.time >= from && (e.time < to || (includeEnd && e.time <= to))) out.push_back(e);
}
} // namespace

void ClipPlayhead::restart() { *this = ClipPlayhead(); }

void ClipPlayhead::advance(const AnimClip& clip, float dt, std::vector<AnimEvent>& crossed) {
    if (!(dt > 0.0f)) return;
    played_ += dt;
    const float length = clip.duration();
    if (!clip.loop || length <= 0.0f) {
        if (ended_) return;
        float next = time_ + dt;
        if (next + kTimeSlack >= length) {
            collect(clip, time_, length, true, crossed);
            time_ = length;
            ended_ = true;
            passes_ = 1;
        } else {
            collect(clip, time_, next, false, crossed);
            time_ = next;
        }
        return;
    }
    float remaining = dt;
    // With length 1, time_ 0.75 and a step of 0.5, this collects 0.75 to 1, wraps, then moves on
    // to 0.25.
    for (int wraps = 0; remaining > 0.0f && wraps < kMaxWrapsPerAdvance; ++wraps) {
        float next = time_ + remaining;
        if (next + kTimeSlack < length) {
            collect(clip, time_, next, false, crossed);
            time_ = next;
            return;
        }
        collect(clip, time_, length, true, crossed);
        remaining = std::max(0.0f, next - length);
        time_ = 0.0f;
        ++passes_;
    }
}

bool ClipPlayhead::hasPlayed(const AnimClip& clip, float fraction) const {
    const float length = clip.duration();
    if (length <= 0.0f) return true;
    if (!clip.loop && ended_ && fraction >= 1.0f) return true;
    return played_ + kTimeSlack >= static_cast<double>(fraction) * length;
}

} // namespace eng
