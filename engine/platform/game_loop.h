#pragma once
// Runs a scene: in a window in real time (input, frame, present, pacing to the
// target frame rate), in a window for a fixed number of frames ending in a
// screenshot, or headless for a number of frames of fixed length.
#include <functional>
#include <string>

namespace eng {

class Scene;
class Window;
class RenderSystem;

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

    // Until the window closes (frames < 0) or for that many frames of fixed length
    // followed by a screenshot when one is asked for. Returns a process exit code.
    int runWindowed(Window& window, RenderSystem& render, int frames, float fixedFrameTime,
                    const std::string& screenshotPath);
    LoopStats runHeadless(int frames, float frameTime);

private:
    Scene& scene_;
    std::function<void(long)> beforeFrame_;
    std::function<void(long)> afterFrame_;
};

} // namespace eng
