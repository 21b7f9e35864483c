/*
 * Creates and owns the OpenGL ES context of an SDL window and handles its vertical sync, drawable
 * size and buffer swaps. Creation sets the attributes, makes the context, checks its version and
 * only then wraps it in a device, so callers get a working device or null. The window is borrowed:
 * it is never destroyed here and must outlive the device.
 */
#include "engine/render/gl/graphics_device.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include "engine/core/log.h"

namespace eng {

// SDL reads some of these attributes when the window is created and others when the context is, so
// they must be set before the window is opened; create sets them again for the context.
void GraphicsDevice::prepareWindowAttributes(const GraphicsSettings& settings) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, settings.depthBits);
    // Antialiasing is done by the renderer's own multisampled target, which keeps the
    // window's buffer single-sampled and therefore readable for screenshots.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::create(SDL_Window* window, const GraphicsSettings& settings) {
    if (window == nullptr) {
        logError("GraphicsDevice: no window");
        return nullptr;
    }
    prepareWindowAttributes(settings);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        logError(std::string("GraphicsDevice: cannot create an OpenGL ES 3.0 context: ") + SDL_GetError());
        return nullptr;
    }
    int major = 0;
    // The request is not a guarantee, so the version actually obtained is checked. No device owns
    // the context yet, which is why the failure path deletes it by hand.
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    if (major < 3) {
        logError("GraphicsDevice: the driver gave an OpenGL ES " + std::to_string(major) + " context, 3.0 is needed");
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    std::unique_ptr<GraphicsDevice> device(new GraphicsDevice(window, context));
    // SDL makes a new context current, which setting the swap interval relies on. A refusal only
    // logs a warning and does not fail creation.
    device->setVsync(settings.vsync);
    logDebug("GraphicsDevice: " + device->description());
    return device;
}

GraphicsDevice::~GraphicsDevice() { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_)); }

bool GraphicsDevice::setVsync(bool enabled) {
    if (SDL_GL_SetSwapInterval(enabled ? 1 : 0) != 0) {
        logWarning(std::string("GraphicsDevice: cannot turn vertical sync ") + (enabled ? "on" : "off") + ": " +
                   SDL_GetError());
        // On failure the driver's real state is read back, so the stored flag does not simply
        // repeat the request. Adaptive sync, reported as -1, counts as on.
        vsync_ = SDL_GL_GetSwapInterval() != 0;
        return false;
    }
    vsync_ = enabled;
    return true;
}

Vec2 GraphicsDevice::drawableSize() const {
    int w = 0, h = 0;
    // Measured in pixels, which can exceed the window's size in screen coordinates on high-DPI
    // displays.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

std::string GraphicsDevice::description() const {
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        // glGetString gives null on error, for instance with no current context, and a std::string
        // cannot be built from null.
        return s != nullptr ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " on " + text(GL_RENDERER);
}

// GL calls go to the calling thread's current context, so this is needed before drawing if another
// context was made current.
void GraphicsDevice::makeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

void GraphicsDevice::swapBuffers() { SDL_GL_SwapWindow(window_); }

} // namespace eng
