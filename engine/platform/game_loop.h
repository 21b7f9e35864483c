#pragma once
// Runs a scene: in a window in real time (input, frame, present, pacing to the
// target frame rate), in a window for a fixed number of frames ending in a
// screenshot, or headless for a number of frames of fixed length; any of them
// recorded, and a recording played back headless or in a window.
#include <chrono>
#include <functional>
#include <string>

namespace eng {

// Paces a real-time loop to a target frame rate. Frame starts are due one
// period apart; a loop that falls more than a period behind starts counting
// afresh instead of rushing frames to catch up. The wait is slept, all but its
// last moment, which is yielded away so the frame starts on time without the
// loop spinning a core.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // How long to wait, after a frame that ended at `now`, for the next one to be due.
    // Zero when no rate is asked for (0 or less) or the frame is late.
    Clock::duration waitAfterFrame(int targetFrameRate, Clock::time_point now);
    // Waits that long on the real clock.
    void pace(int targetFrameRate);

    // The part of a wait left to yielding rather than sleeping: sleeps wake late by up to about this much.
    static constexpr Clock::duration kSleepSlack = std::chrono::microseconds(1500);

private:
    Clock::time_point due_{};
    int rate_ = 0;
};

class Scene;
class Window;
class RenderSystem;
class ReplayRecorder;
class ReplayPlayer;

struct LoopStats {
    long frames = 0;
    double seconds = 0.0; // real time spent
};

class GameLoop {
public:
    explicit GameLoop(Scene& scene) : scene_(scene) {}

    // Called after the frame's input is in and before the frame runs (bots, scripted input).
    void setBeforeFrame(std::function<void(long frame)> hook) { beforeFrame_ = std::move(hook); }
    // Called after each frame (tests, status lines).
    void setAfterFrame(std::function<void(long frame)> hook) { afterFrame_ = std::move(hook); }

    // Records every frame the loop runs: its step and input just before it runs
    // (after the before-frame hook, so scripted input is recorded too).
    void setRecorder(ReplayRecorder* recorder) { recorder_ = recorder; }

    // Until the window closes or the scene asks to quit (frames < 0), or for that
    // many frames of fixed length followed by a screenshot when one is asked for.
    // Returns a process exit code.
    int runWindowed(Window& window, RenderSystem& render, int frames, float fixedFrameTime,
                    const std::string& screenshotPath);
    // That many frames, or fewer when the scene asks to quit.
    LoopStats runHeadless(int frames, float frameTime);

    // Plays a recording's frames with their steps, input and screen sizes, nothing else.
    LoopStats runReplayHeadless(ReplayPlayer& player);
    // The same in a window at the recorded pace; the window's own input is read and
    // dropped. Fewer frames than recorded when the window was closed before the end.
    LoopStats runReplayWindowed(Window& window, RenderSystem& render, ReplayPlayer& player);

private:
    Scene& scene_;
    std::function<void(long)> beforeFrame_;
    std::function<void(long)> afterFrame_;
    FramePacer pacer_;
    ReplayRecorder* recorder_ = nullptr;
};

} // namespace eng
