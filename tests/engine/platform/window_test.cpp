// Opens real windows on SDL's offscreen driver (the test environment picks it).
// Skipped where no OpenGL ES 3.0 context can be made.
#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/core/input_state.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"

// Mesa's software driver keeps allocations for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa.so\nleak:libglapi.so\n";
}

namespace eng {
namespace {

class WindowTest : public testing::Test {
protected:
    // Closing the last GL window would unload Mesa, whose leftovers then cannot be
    // told apart from ours; holding the video system and the GL library keeps it.
    static void SetUpTestSuite() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
    }

    static std::unique_ptr<Window> open(int width, int height, std::optional<int> msaa) {
        WindowSettings settings;
        settings.width = width;
        settings.height = height;
        settings.msaaSamples = msaa;
        return Window::open(settings);
    }
};

// The offscreen driver pretends a 1024x768 screen; a window there is for
// pictures and keeps the size asked for, and the asked samples are the ones used.
TEST_F(WindowTest, OffscreenKeepsTheAskedSizeAndSamples) {
    for (const int samples : {0, 4}) {
        auto window = open(540, 960, samples);
        if (!window) GTEST_SKIP() << "no OpenGL ES 3.0 window: " << SDL_GetError();
        EXPECT_EQ(window->drawableSize(), Vec2(540, 960));
        EXPECT_EQ(window->renderer().msaaSamples(), samples);
    }
}

TEST_F(WindowTest, AQuitRequestEndsTheEventPumpOnce) {
    auto window = open(128, 128, 0);
    if (!window) GTEST_SKIP() << "no OpenGL ES 3.0 window: " << SDL_GetError();
    InputState input;
    EXPECT_TRUE(window->pumpEvents(input));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(window->pumpEvents(input));
    EXPECT_TRUE(window->pumpEvents(input));
}

// The backend turns the window's focus events and a controller's buttons into input.
TEST_F(WindowTest, FocusEventsAndControllerButtonsReachTheInput) {
    auto window = open(128, 128, 0);
    if (!window) GTEST_SKIP() << "no OpenGL ES 3.0 window: " << SDL_GetError();
    InputState input;
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
    auto windowEvent = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    struct Case {
        const char* what;
        Uint8 event;
        bool lost;
        bool focused;
    };
    const Case cases[] = {
        {"the focus goes", SDL_WINDOWEVENT_FOCUS_LOST, true, false},
        {"the focus comes back", SDL_WINDOWEVENT_FOCUS_GAINED, false, true},
        {"minimized", SDL_WINDOWEVENT_MINIMIZED, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input.beginFrame();
        push(windowEvent(c.event));
        ASSERT_TRUE(window->pumpEvents(input));
        EXPECT_EQ(input.focusLostThisFrame(), c.lost);
        EXPECT_EQ(input.windowFocused(), c.focused);
    }

    SDL_Event start{};
    start.type = SDL_CONTROLLERBUTTONDOWN;
    start.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    input.beginFrame();
    push(start);
    ASSERT_TRUE(window->pumpEvents(input));
    EXPECT_TRUE(input.padPressed(PadButton::Start));
    start.type = SDL_CONTROLLERBUTTONUP;
    input.beginFrame();
    push(start);
    ASSERT_TRUE(window->pumpEvents(input));
    EXPECT_FALSE(input.padHeld(PadButton::Start));
}

// Without a real screen there is no place to remember and no display to fit to.
TEST_F(WindowTest, OffscreenHasNoPlacementAndNoDisplayAreas) {
    auto window = open(128, 128, 0);
    if (!window) GTEST_SKIP() << "no OpenGL ES 3.0 window: " << SDL_GetError();
    EXPECT_FALSE(window->placement().has_value());
    EXPECT_TRUE(Window::usableDisplayAreas().empty());
}

} // namespace
} // namespace eng
