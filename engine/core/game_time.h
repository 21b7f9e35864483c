#pragma once
// The clocks of a scene. Scaled time is the game's pause switch: a scale of 0
// stops game-time waits, per-frame countdowns and physics steps.

namespace eng {

struct GameTime {
    float scale = 1.0f;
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
};

} // namespace eng
