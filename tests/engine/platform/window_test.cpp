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

} // namespace
} // namespace eng
