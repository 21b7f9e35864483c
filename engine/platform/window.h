#pragma once
// The game window: an OpenGL ES 3.0 context and the renderer on it, the events
// of the window and the input devices. Portrait 9:16 by default, resizable and
// high-DPI aware; the first window is fitted into the display's usable area
// unless it is given a place of its own; F11 toggles fullscreen. Works with
// SDL's offscreen video driver for screenshots without a display. SDL stays
// behind sdl/window.cpp.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/window_fit.h"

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
    // Where the content's top-left corner goes on the desktop, taken as it is
    // (the caller has checked it). Nothing: centred in the first display.
    std::optional<PixelPoint> position;
    bool fullscreen = false;
};

// Where the window is, for opening it there again: its size and place while
// not fullscreen (kept from before a switch to fullscreen), and whether it is.
struct WindowPlacement {
    PixelRect windowed;
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

class Window {
public:
    // Logs and returns null when no window or GL context can be made.
    static std::unique_ptr<Window> open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The usable area (the screen less task bars and docks) of every display,
    // the first display first. Empty on drivers without a screen (offscreen, dummy).
    static std::vector<PixelRect> usableDisplayAreas();

    Renderer& renderer();
    Vec2 drawableSize() const;
    // Window coordinates to drawable pixels (they differ on high-DPI screens).
    Vec2 pixelScale() const;
    void toggleFullscreen();
    // Nothing on drivers without a screen, where a place means nothing.
    std::optional<WindowPlacement> placement() const;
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
