#pragma once
// The game window: SDL2 with an OpenGL ES 3.0 context and the renderer on it.
// Portrait 9:16 by default, resizable and high-DPI aware; F11 toggles fullscreen.
// Works with SDL's offscreen video driver for screenshots without a display.
#include <memory>
#include <string>

#include "engine/core/math.h"

struct SDL_Window;

namespace eng {

class GraphicsDevice;
class Renderer;

struct WindowSettings {
    std::string title = "Drillwright";
    int width = 540;
    int height = 960;
    bool vsync = false;
};

class Window {
public:
    // Logs and returns null when no window or GL context can be made.
    static std::unique_ptr<Window> open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Renderer& renderer() { return *renderer_; }
    GraphicsDevice& device() { return *device_; }
    SDL_Window* sdlWindow() const { return window_; }
    Vec2 drawableSize() const;
    // Window coordinates to drawable pixels (they differ on high-DPI screens).
    Vec2 pixelScale() const;
    void toggleFullscreen();
    void setVsync(bool on);
    void present();

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<GraphicsDevice> device_;
    std::unique_ptr<Renderer> renderer_;
};

} // namespace eng
