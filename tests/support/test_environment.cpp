// Every test executable runs without a display or a sound card: SDL's offscreen
// video and dummy audio drivers, unless the caller chose others.
#include <cstdlib>

namespace {
const bool kDriversChosen = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
} // namespace
