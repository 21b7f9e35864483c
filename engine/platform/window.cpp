/*
 * Opens an SDL2 window with a graphics device and a renderer on it, and passes sizing, fullscreen,
 * vertical sync and presenting on to them. The static open builds the three in order and returns a
 * Window only when all succeeded, so the other methods use them without null checks.
 */
#include "engine/platform/window.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/render/graphics_device.h"
#include "engine/render/renderer.h"

namespace eng {

std::unique_ptr<Window> Window::open(const WindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError(std::string("Cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    GraphicsSettings graphics;
    graphics.vsync = settings.vsync;
    GraphicsDevice::prepareWindowAttributes(graphics);
    // Made before the SDL window so that the destructor cleans up after any failure below, the
    // video subsystem included.
    std::unique_ptr<Window> w(new Window());
    w->window_ =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                         settings.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        logError(std::string("Cannot open the window: ") + SDL_GetError());
        return nullptr;
    }
    w->device_ = GraphicsDevice::create(w->window_, graphics);
    if (!w->device_) return nullptr;
    w->renderer_ = std::make_unique<Renderer>(*w->device_);
    if (!w->renderer_->isReady()) return nullptr;
    return w;
}

Window::~Window() {
    // The renderer uses the device and the device the window, so they go in reverse order.
    renderer_.reset();
    device_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 Window::drawableSize() const { return device_->drawableSize(); }

Vec2 Window::pixelScale() const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    Vec2 drawable = drawableSize();
    // Holding the divisors to at least 1 avoids dividing by a zero window size.
    return {drawable.x / static_cast<float>(std::max(w, 1)), drawable.y / static_cast<float>(std::max(h, 1))};
}

void Window::toggleFullscreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::setVsync(bool on) {
    if (device_->vsync() != on) device_->setVsync(on);
}

void Window::present() { renderer_->present(); }

} // namespace eng
