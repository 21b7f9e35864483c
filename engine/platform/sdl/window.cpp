// The window on SDL2: creating it (fitted into the display, or where it was
// last), its GL device and renderer, fullscreen, vertical sync, its placement,
// and pumping SDL's events into the input.
#include "engine/platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/input_state.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_input.h"
#include "engine/platform/window_fit.h"
#include "engine/render/gl/graphics_device.h"
#include "engine/render/renderer.h"

namespace eng {
namespace {

// Until the window manager has framed the window its borders read as zero;
// leave room for a usual title bar meanwhile.
constexpr WindowBorders kAssumedBorders{32, 0, 0, 0};

// Drivers with no real screen (screenshots, tests) keep the size asked for.
bool driverHasScreen() {
    // SDL gives null while no video driver is running, which counts as having no screen.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// The usable bounds leave out space the system reserves, such as a taskbar. Empty when SDL cannot
// report them.
std::optional<PixelRect> usableArea(int display) {
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(display, &area) != 0) return std::nullopt;
    return PixelRect{area.x, area.y, area.w, area.h};
}

// SDL fills the borders in the order top, left, bottom, right. A failed query and four zeros both
// fall back to the assumed borders.
WindowBorders bordersOf(SDL_Window* window) {
    WindowBorders b;
    if (SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) != 0) return kAssumedBorders;
    if (b.top == 0 && b.left == 0 && b.bottom == 0 && b.right == 0) return kAssumedBorders;
    return b;
}

} // namespace

// Owns what stands behind a Window. It may be destroyed half built, when open fails midway, so its
// destructor has to accept members that are still null.
struct Window::Backend {
    SDL_Window* window = nullptr;
    std::unique_ptr<GraphicsDevice> device;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<SdlInput> input;
    bool hasScreen = false;
    PixelRect windowed; // the last size and place seen while not fullscreen

    // The desktop flag contains the plain fullscreen bit, so this test is true for either kind of
    // fullscreen.
    bool isFullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

    // Does nothing in fullscreen, so the rectangle to return to is not overwritten with the
    // screen's size.
    void noteWindowed() {
        if (isFullscreen()) return;
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(window, &windowed.width, &windowed.height);
    }

    ~Backend() {
        // Released in reverse order of creation: the renderer refers to the device, and the device
        // was created on the window.
        input.reset();
        renderer.reset();
        device.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Once framed, the real borders are known; refit if they need more room.
    void refitToBorders(int requestedWidth, int requestedHeight, const PixelRect& usable) {
        // Fits the requested size afresh, not the current one, which was worked out from assumed
        // borders.
        const WindowBorders borders = bordersOf(window);
        const PixelRect fitted = fitWindowToArea(requestedWidth, requestedHeight, usable, borders);
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        // A window no larger than the fitted size in both directions keeps its size and place.
        if (fitted.width < w || fitted.height < h) {
            SDL_SetWindowSize(window, fitted.width, fitted.height);
            SDL_SetWindowPosition(window, fitted.x, fitted.y);
        }
    }
};

Window::Window(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {}
// Defaulted here because deleting the Backend needs its complete type.
Window::~Window() = default;

std::unique_ptr<Window> Window::open(const WindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError(std::string("Cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    // From here on an early return destroys the backend, which also shuts down the video subsystem
    // started above.
    auto backend = std::make_unique<Backend>();
    GraphicsSettings graphics;
    graphics.vsync = settings.vsync;
    // SDL applies GL attributes when it creates a window, so they have to be set first.
    GraphicsDevice::prepareWindowAttributes(graphics);

    PixelRect place{0, 0, settings.width, settings.height};
    backend->hasScreen = driverHasScreen();
    // Only display 0 is considered. With no usable area the window keeps the requested size and is
    // centred, even if a position was given.
    std::optional<PixelRect> usable = backend->hasScreen ? usableArea(0) : std::nullopt;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (usable && settings.position) {
        x = settings.position->x;
        y = settings.position->y;
        usable.reset(); // a place of its own: neither centred nor refitted
    } else if (usable) {
        // The real borders cannot be known before the window exists; refitToBorders checks again
        // once it does.
        place = fitWindowToArea(settings.width, settings.height, *usable, kAssumedBorders);
        x = place.x;
        y = place.y;
        if (place.width != settings.width || place.height != settings.height) {
            logDebug("Window: " + std::to_string(settings.width) + "x" + std::to_string(settings.height) +
                     " does not fit the screen, opening at " + std::to_string(place.width) + "x" +
                     std::to_string(place.height));
        }
    }
    backend->window = SDL_CreateWindow(settings.title.c_str(), x, y, place.width, place.height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!backend->window) {
        logError(std::string("Cannot open the window: ") + SDL_GetError());
        return nullptr;
    }
    if (usable) backend->refitToBorders(settings.width, settings.height, *usable);
    // Noted before going fullscreen, so a window that opens fullscreen still has a windowed place
    // on record.
    backend->noteWindowed();
    if (settings.fullscreen && backend->hasScreen) SDL_SetWindowFullscreen(backend->window, SDL_WINDOW_FULLSCREEN_DESKTOP);

    backend->device = GraphicsDevice::create(backend->window, graphics);
    if (!backend->device) return nullptr;
    RendererSettings rendering;
    rendering.msaaSamples = settings.msaaSamples;
    backend->renderer = std::make_unique<Renderer>(*backend->device, rendering);
    if (!backend->renderer->isReady()) return nullptr;
    backend->input = std::make_unique<SdlInput>();
    return std::unique_ptr<Window>(new Window(std::move(backend)));
}

Renderer& Window::renderer() { return *backend_->renderer; }

Vec2 Window::drawableSize() const { return backend_->device->drawableSize(); }

// Drawable pixels per window unit: a 1600-pixel drawable in an 800-unit window gives 2. The
// divisors are held to at least 1, so a zero size cannot divide by zero.
Vec2 Window::pixelScale() const {
    int w = 1, h = 1;
    SDL_GetWindowSize(backend_->window, &w, &h);
    Vec2 drawable = drawableSize();
    return {drawable.x / static_cast<float>(std::max(w, 1)), drawable.y / static_cast<float>(std::max(h, 1))};
}

void Window::toggleFullscreen() {
    const bool full = backend_->isFullscreen();
    if (!full) backend_->noteWindowed(); // the place to come back to
    SDL_SetWindowFullscreen(backend_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// In fullscreen the rectangle is the last windowed one, paired with a true fullscreen flag.
// Without a real screen there is no placement to report.
std::optional<WindowPlacement> Window::placement() const {
    if (!backend_->hasScreen) return std::nullopt;
    backend_->noteWindowed();
    return WindowPlacement{backend_->windowed, backend_->isFullscreen()};
}

// Works with or without an open window: video is started only if it was not running, and stopped
// again only in that case. Displays whose area cannot be read are left out, so an index in the
// result need not be a display number.
std::vector<PixelRect> Window::usableDisplayAreas() {
    const bool startsVideo = SDL_WasInit(SDL_INIT_VIDEO) == 0;
    if (startsVideo && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};
    std::vector<PixelRect> areas;
    if (driverHasScreen())
        for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display)
            if (std::optional<PixelRect> area = usableArea(display)) areas.push_back(*area);
    if (startsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return areas;
}

void Window::setVsync(bool on) {
    if (backend_->device->vsync() != on) backend_->device->setVsync(on);
}

// Drains the whole queue even after a quit event, then returns false if one was seen.
bool Window::pumpEvents(InputState& input) {
    bool open = true;
    const Vec2 drawable = drawableSize();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        // Repeats are skipped, or holding F11 would keep flipping the mode. The key event still
        // goes on to the input below.
        if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) toggleFullscreen();
        backend_->input->handle(e, input, pixelScale(), drawable);
    }
    // Runs after the events, so controllers added or removed in this batch are already accounted
    // for.
    backend_->input->refreshStick(input);
    return open;
}

void Window::present() { backend_->renderer->present(); }

} // namespace eng
