#pragma once
// The game window: an OpenGL ES 3.0 context and the renderer on it, the events
// of the window and the input devices. Portrait 9:16 by default, resizable and
// high-DPI aware; the first window is fitted into the display's usable area;
// F11 toggles fullscreen. Works with SDL's offscreen video driver for
// screenshots without a display. SDL stays behind sdl/window.cpp.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/math.h"

namespace eng {

class InputState;
class Renderer;

struct WindowSettings {
    std::string title = "Drillwright";
    int width = 540;
    int height = 960;
    bool vsync = false;
    // Nothing: chosen from the device (none on a software rasteriser, 4 elsewhere).
    std::optional<int> msaaSamples;
};

class Window {
public:
    // Logs and returns null when no window or GL context can be made.
    static std::unique_ptr<Window> open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Renderer& renderer();
    Vec2 drawableSize() const;
    // Window coordinates to drawable pixels (they differ on high-DPI screens).
    Vec2 pixelScale() const;
    void toggleFullscreen();
    void setVsync(bool on);
    // Reads every event since the last call into input (F11 toggles fullscreen on
    // the way). False once the window has been asked to close.
    bool pumpEvents(InputState& input);
    // Ends the frame: shows it and lets the driver have all of it.
    void present();

private:
    struct Backend;
    explicit Window(std::unique_ptr<Backend> backend);
    std::unique_ptr<Backend> backend_;
};

} // namespace eng
