#pragma once
// The OpenGL ES 3.0 context on an existing SDL window. Only this and the
// Renderer touch GL; everything else in the module works without a context.
#include <memory>
#include <string>

#include "engine/core/math.h"

struct SDL_Window;

namespace eng {

struct GraphicsSettings {
    bool vsync = true;
    int depthBits = 24;
};

class GraphicsDevice {
public:
    // Window pixel-format attributes; call before SDL_CreateWindow(SDL_WINDOW_OPENGL).
    static void prepareWindowAttributes(const GraphicsSettings& settings);
    // Logs an error and returns null when no ES 3.0 context can be made.
    static std::unique_ptr<GraphicsDevice> create(SDL_Window* window, const GraphicsSettings& settings = {});

    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // Returns false (and logs) when the driver refuses.
    bool setVsync(bool enabled);
    bool vsync() const { return vsync_; }

    SDL_Window* window() const { return window_; }
    Vec2 drawableSize() const;
    std::string description() const; // GL version and renderer
    void makeCurrent();
    void swapBuffers();

private:
    GraphicsDevice(SDL_Window* window, void* context) : window_(window), context_(context) {}

    SDL_Window* window_;
    void* context_;
    bool vsync_ = false;
};

} // namespace eng
