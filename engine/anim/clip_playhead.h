#pragma once
// Where a state is in its clip. Advancing moves the head and reports the events
// it crossed: each event fires once per pass, when the head moves over its time
// (an event at 0 fires as a pass begins, one at the very end as the pass ends,
// a looping clip's wrap ends one pass and begins the next). A once clip stops
// on its last frame.
#include <vector>

#include "engine/anim/anim_clip.h"

namespace eng {

class ClipPlayhead {
public:
    void restart();
    // Moves on by dt seconds of clip time and appends the crossed events, in order.
    void advance(const AnimClip& clip, float dt, std::vector<AnimEvent>& crossed);

    float time() const { return time_; } // within the clip, 0..duration
    double playedSeconds() const { return played_; } // since the state was entered
    int completedPasses() const { return passes_; }
    // At least `fraction` of one pass has played (a once clip of zero length counts as played).
    bool hasPlayed(const AnimClip& clip, float fraction) const;

private:
    float time_ = 0.0f;
    double played_ = 0.0;
    int passes_ = 0;
    bool ended_ = false; // a once clip reached its end
};

} // namespace eng
