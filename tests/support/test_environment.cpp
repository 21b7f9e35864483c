// Every test executable runs without a display, a sound card or a desktop
// session, whatever the shell that started it has: SDL's offscreen video and
// dummy audio drivers, and no X or Wayland display or session bus to find. With
// a display named, the message-bus library SDL loads (for screensaver and
// thread-priority requests) tries to start a bus through it and keeps memory the
// leak check reports; without one it gives up at once and SDL goes on without it.
#include <cstdlib>

namespace {
const bool kIsolatedFromTheDesktop = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Keeps SDL from asking the session to hold off the screensaver.
    setenv("SDL_VIDEO_ALLOW_SCREENSAVER", "1", 1);
    return true;
}();
} // namespace
