#pragma once
// The clocks of a scene. Scaled time is the game's pause switch: a scale of 0
// stops game-time waits, per-frame countdowns and physics steps.

namespace eng {

struct GameTime {
    float timeScale = 1.0f;
    float deltaTime = 0.0f; // this frame's step, scaled (the physics step inside physics callbacks)
    float unscaledDeltaTime = 0.0f; // this frame's real step
    float fixedDeltaTime = 0.02f; // one physics step
    float maximumDeltaTime = 1.0f / 3.0f; // a frame never owes more physics time than this
    double gameTime = 0.0; // sum of scaled steps
    double realTime = 0.0; // sum of real steps
    long frameCount = 0;
    int targetFrameRate = 60; // -1: unlimited
    bool verticalSync = false;
    bool inPhysicsStep = false;
};

} // namespace eng
