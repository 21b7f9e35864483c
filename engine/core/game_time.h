#pragma once
// The clocks of a scene. Scaled time is the game's pause switch: a scale of 0
// stops game-time waits, per-frame countdowns and physics steps.
//
// `paused` is a second switch, held by a pause screen over the game. The frame
// runs as if the scale were 0, but the scale itself is left alone: whatever the
// game had set (an offer's 0, a run's 1, or a change made meanwhile) is what
// runs again once the pause lets go, so the pause can never leave the game
// frozen, nor unfreeze a screen that froze it.

namespace eng {

struct GameTime {
    float scale = 1.0f;
    bool paused = false;
    float step = 0.0f; // this frame's step, scaled (the physics step inside physics callbacks)
    float realStep = 0.0f; // this frame's real step
    float physicsStep = 0.02f; // one physics step
    float longestOwedStep = 1.0f / 3.0f; // a frame never owes more physics time than this
    double gameSeconds = 0.0; // sum of scaled steps
    double realSeconds = 0.0; // sum of real steps
    long frameNumber = 0;
    int targetFrameRate = 60; // -1: unlimited
    bool verticalSync = false;
    bool inPhysicsStep = false;

    // The scale this frame runs at.
    float scaleNow() const { return paused ? 0.0f : scale; }
};

} // namespace eng
