/*
 * Drives a scene frame by frame and paces the windowed runs. The four loops share one order:
 * beginFrame on the scene's input, then whatever fills it, then runFrame, then afterFrame_. Live
 * runs take input from the window or beforeFrame_ and may feed a recorder; replay runs take step,
 * input and screen size from a player and use neither beforeFrame_ nor recorder_. Windowed runs
 * lend the window's renderer to the render system and take it back before returning.
 */
#include "engine/platform/game_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/replay_player.h"
#include "engine/platform/replay_recorder.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/render_scene/render_system.h"

namespace eng {

FramePacer::Clock::duration FramePacer::waitAfterFrame(int targetFrameRate, Clock::time_point now) {
    if (targetFrameRate <= 0) {
        // Forgetting the rate makes the next positive one start afresh instead of counting from an
        // old due_.
        rate_ = 0;
        return Clock::duration::zero();
    }
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
    const Clock::time_point next = due_ + period;
    // At 50 frames a second the period is 20 ms. With due_ at 100, a frame ending at 115 waits 5
    // ms for 120. One ending at 130 does not wait, but due_ becomes 120, so the next is due at 140
    // and the lost time is made up. One ending at 145 is 25 ms late, so due_ restarts at 165.
    if (targetFrameRate != rate_ || now - next > period)
        due_ = now + period; // first frame, a new rate, or too far behind to catch up
    else
        due_ = next;
    rate_ = targetFrameRate;
    return due_ > now ? due_ - now : Clock::duration::zero();
}

void FramePacer::pace(int targetFrameRate) {
    const Clock::duration wait = waitAfterFrame(targetFrameRate, Clock::now());
    if (wait <= Clock::duration::zero()) return;
    const Clock::time_point due = Clock::now() + wait;
    if (wait > kSleepSlack) std::this_thread::sleep_for(wait - kSleepSlack);
    while (Clock::now() < due) std::this_thread::yield();
}

int GameLoop::runWindowed(Window& window, RenderSystem& render, int frames, float fixedFrameTime,
                          const std::string& screenshotPath) {
    render.setRenderer(&window.renderer());
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool running = true;
    int exitCode = 0;
    for (long frame = 0; running; ++frame) {
        InputState& input = scene_.input();
        input.beginFrame();
        // A closed window leaves the loop before the frame runs, so no screenshot is written, but
        // the scene still quits and the renderer is still released below.
        if (!window.pumpEvents(input)) break;
        render.setScreenSize(window.drawableSize());
        window.setVsync(scene_.time().verticalSync);

        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (frames >= 0) dt = fixedFrameTime;
        // A long stall, such as a dragged window, advances the game by at most 0.1 s. The clamp
        // comes before captureFrame so that the recording holds the very step runFrame gets.
        dt = std::clamp(dt, 0.0f, 0.1f);
        if (beforeFrame_) beforeFrame_(frame);
        if (recorder_) recorder_->captureFrame(dt, input, render.screenSize());
        scene_.runFrame(dt);
        if (recorder_) recorder_->frameDone();
        if (afterFrame_) afterFrame_(frame);

        if (frames >= 0 && frame + 1 >= frames) {
            if (!screenshotPath.empty()) {
                // Taken before present, because a buffer swap may leave the back buffer's contents
                // undefined.
                if (window.renderer().writeScreenshot(screenshotPath))
                    logDebug("Screenshot written to " + screenshotPath);
                else {
                    logError("Could not write the screenshot " + screenshotPath);
                    exitCode = 1;
                }
            }
            running = false;
        }
        if (scene_.quitRequested()) running = false; // the game's own Quit, the same way out as closing the window
        window.present();

        // With vertical sync on, presenting already waits for the display.
        if (frames < 0 && !scene_.time().verticalSync) pacer_.pace(scene_.time().targetFrameRate);
    }
    scene_.quit();
    render.setRenderer(nullptr);
    return exitCode;
}

LoopStats GameLoop::runHeadless(int frames, float frameTime) {
    auto start = std::chrono::steady_clock::now();
    LoopStats stats;
    for (long frame = 0; frame < frames; ++frame) {
        scene_.input().beginFrame();
        if (beforeFrame_) beforeFrame_(frame);
        if (recorder_) {
            // A headless scene may have no render system; its frames are then recorded with a
            // screen size of zero.
            const RenderSystem* render = scene_.system<RenderSystem>();
            recorder_->captureFrame(frameTime, scene_.input(), render ? render->screenSize() : Vec2(0.0f));
        }
        scene_.runFrame(frameTime);
        if (recorder_) recorder_->frameDone();
        if (afterFrame_) afterFrame_(frame);
        ++stats.frames;
        if (scene_.quitRequested()) break;
    }
    stats.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return stats;
}

LoopStats GameLoop::runReplayHeadless(ReplayPlayer& player) {
    auto start = std::chrono::steady_clock::now();
    RenderSystem* render = scene_.system<RenderSystem>();
    LoopStats stats;
    for (long frame = 0; frame < player.frameCount(); ++frame) {
        scene_.input().beginFrame();
        const float step = player.feed(frame, scene_.input());
        // The recorded size must be in place before the frame runs, since the game may lay out or
        // read touches by it.
        if (render) render->setScreenSize(player.screen());
        scene_.runFrame(step);
        player.frameDone(frame);
        if (afterFrame_) afterFrame_(frame);
        ++stats.frames;
        if (scene_.quitRequested()) break; // the game's own Quit ends a replay where it ended the run
    }
    stats.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return stats;
}

LoopStats GameLoop::runReplayWindowed(Window& window, RenderSystem& render, ReplayPlayer& player) {
    render.setRenderer(&window.renderer());
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    double recordedSeconds = 0.0;
    InputState live; // the window's own input: read so the window stays responsive, then dropped
    LoopStats stats;
    for (long frame = 0; frame < player.frameCount(); ++frame) {
        live.beginFrame();
        if (!window.pumpEvents(live)) break;
        window.setVsync(scene_.time().verticalSync);
        scene_.input().beginFrame();
        const float step = player.feed(frame, scene_.input());
        // The recorded screen size drives the game; the window shows it stretched to its own.
        render.setFixedScreenSize(player.screen());
        scene_.runFrame(step);
        player.frameDone(frame);
        if (afterFrame_) afterFrame_(frame);
        ++stats.frames;
        if (scene_.quitRequested()) break;
        window.present();
        // Frame n+1 is due once the recorded steps up to n have passed.
        recordedSeconds += step;
        // Measured from start rather than from the previous frame, so late wake-ups do not add up.
        // Recorded steps of 0.016 and 0.020 make the second frame due at 16 ms and the third at 36
        // ms; a replay that is late runs on without sleeping until it has caught up.
        const Clock::time_point due =
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(recordedSeconds));
        if (Clock::now() < due) std::this_thread::sleep_until(due);
    }
    scene_.quit();
    render.setFixedScreenSize(std::nullopt);
    render.setRenderer(nullptr);
    stats.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return stats;
}

} // namespace eng
