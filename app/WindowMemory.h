#pragma once
// The window as the player left it, kept in the preferences store: its size and
// place while not fullscreen, and whether it was fullscreen. Read back at the
// next start and checked against the displays there, since the stored numbers
// are player-editable and the displays may have changed: a place off every
// display is centred again, a size too big for the display is fitted back, and
// each value out of range gets one error log naming its key.
#include <optional>
#include <vector>

#include "engine/platform/window.h"
#include "engine/platform/window_fit.h"

namespace eng {
class PreferencesStore;
}

namespace app {

inline constexpr const char* kWindowXKey = "WindowX";
inline constexpr const char* kWindowYKey = "WindowY";
inline constexpr const char* kWindowWidthKey = "WindowWidth";
inline constexpr const char* kWindowHeightKey = "WindowHeight";
inline constexpr const char* kWindowFullscreenKey = "WindowFullscreen";

// The smallest side a stored size may have, the same as the command line's --size.
inline constexpr int kSmallestWindowSide = 64;
// How much of the window must lie on a display for the player to reach it.
inline constexpr int kReachablePart = 64;

// The stored values as they are; an absent key is nothing.
struct StoredWindow {
    std::optional<int> x, y, width, height, fullscreen;
};

StoredWindow readStoredWindow(const eng::PreferencesStore& preferences);
void storeWindow(eng::PreferencesStore& preferences, const eng::WindowPlacement& placement);

// The settings to open the window with: `requested` (the default or the command
// line's size) with the remembered size, place and fullscreen applied where they
// are valid on these display areas (first display first). A size given on the
// command line wins over the remembered size and fullscreen; only a place that
// suits it is kept. Without display areas (no screen) nothing is restored.
eng::WindowSettings restoreWindow(eng::WindowSettings requested, const StoredWindow& stored,
                                  const std::vector<eng::PixelRect>& usableAreas, bool sizeFromCommandLine);

// Stores the window's placement when it changes, once it has held still for a
// moment (a window being dragged moves every frame), and at quit.
class WindowMemory {
public:
    explicit WindowMemory(eng::PreferencesStore& preferences) : preferences_(preferences) {}

    static constexpr double kSettleSeconds = 1.0;

    // Every frame: the window's placement now (nothing without a screen) and the real clock.
    void observe(const std::optional<eng::WindowPlacement>& now, double realSeconds);
    // At quit: whatever the latest placement is, if it is not stored yet.
    void flush();

private:
    eng::PreferencesStore& preferences_;
    std::optional<eng::WindowPlacement> stored_;
    std::optional<eng::WindowPlacement> latest_;
    double changedAt_ = 0.0;
};

} // namespace app
