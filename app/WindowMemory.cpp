/*
 * Remembers where the window was and brings it back at the next start, adjusted to the displays
 * present then. At start, readStoredWindow collects the raw preferences and restoreWindow checks
 * them against the usable areas, logging what it rejects. While the game runs, observe takes the
 * current placement and flush writes it through storeWindow once it has stopped changing.
 */
#include "app/WindowMemory.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/preferences_store.h"

namespace app {

namespace {

// Keeps a key never written apart from a stored 0, which is a valid coordinate.
std::optional<int> storedInt(const eng::PreferencesStore& preferences, const char* key) {
    if (!preferences.hasKey(key)) return std::nullopt;
    return preferences.getInt(key);
}

void logOutOfRange(const std::string& keysAndValues, const std::string& what) {
    eng::logError("Window preferences: " + keysAndValues + " " + what);
}

std::string keyValue(const char* key, int value) { return std::string(key) + " = " + std::to_string(value); }

// 64-bit, so that stored extremes cannot overflow.
std::int64_t overlap(std::int64_t start, std::int64_t length, std::int64_t areaStart, std::int64_t areaLength) {
    // A window from 1800 to 2200 on a display from 0 to 1920 gives 1920 - 1800 = 120. With a gap
    // between the two the difference is negative and becomes 0.
    return std::max<std::int64_t>(0, std::min(start + length, areaStart + areaLength) - std::max(start, areaStart));
}

// A window smaller than kReachablePart can never show that much, so it only has to lie on the
// display with its full side.
std::int64_t neededX(const eng::PixelRect& window) { return std::min(kReachablePart, window.width); }
std::int64_t neededY(const eng::PixelRect& window) { return std::min(kReachablePart, window.height); }

// Both directions must hold on the same display: enough width on one and enough height on another
// does not make the window reachable.
bool reachableOn(const eng::PixelRect& window, const eng::PixelRect& area) {
    return overlap(window.x, window.width, area.x, area.width) >= neededX(window) &&
           overlap(window.y, window.height, area.y, area.height) >= neededY(window);
}

// The display the window lies on most, among those where enough of it shows.
const eng::PixelRect* displayOf(const eng::PixelRect& window, const std::vector<eng::PixelRect>& areas) {
    // Points into `areas`, so it is valid only as long as that vector is unchanged. Null means no
    // display shows enough.
    const eng::PixelRect* best = nullptr;
    std::int64_t bestShown = -1;
    for (const eng::PixelRect& area : areas) {
        if (!reachableOn(window, area)) continue;
        const std::int64_t shown = overlap(window.x, window.width, area.x, area.width) *
                                   overlap(window.y, window.height, area.y, area.height);
        // Strictly greater, so equal shares go to the earlier display. With two 1920-wide displays
        // of equal height side by side, a window at x = 1500, 800 wide, shows 420 on the first and
        // 380 on the second: the first wins.
        if (shown > bestShown) {
            best = &area;
            bestShown = shown;
        }
    }
    return best;
}

// Which stored coordinate puts the window off every display: one that no
// display's span covers, or both when each alone is covered by some display.
std::string offDisplayKeys(const eng::PixelRect& window, const std::vector<eng::PixelRect>& areas) {
    // With one 1920 x 1080 display at the origin, a window at 5000, 100 has only its x to blame.
    // With a second such display at 1920, 1080, a window of 800 x 600 at 2500, 100 fits one
    // display by x and the other by y, so both are named.
    bool xOnSome = false, yOnSome = false;
    for (const eng::PixelRect& area : areas) {
        xOnSome = xOnSome || overlap(window.x, window.width, area.x, area.width) >= neededX(window);
        yOnSome = yOnSome || overlap(window.y, window.height, area.y, area.height) >= neededY(window);
    }
    if (xOnSome != yOnSome) return xOnSome ? keyValue(kWindowYKey, window.y) : keyValue(kWindowXKey, window.x);
    return keyValue(kWindowXKey, window.x) + ", " + keyValue(kWindowYKey, window.y);
}

} // namespace

StoredWindow readStoredWindow(const eng::PreferencesStore& preferences) {
    StoredWindow stored;
    stored.x = storedInt(preferences, kWindowXKey);
    stored.y = storedInt(preferences, kWindowYKey);
    stored.width = storedInt(preferences, kWindowWidthKey);
    stored.height = storedInt(preferences, kWindowHeightKey);
    stored.fullscreen = storedInt(preferences, kWindowFullscreenKey);
    return stored;
}

// The windowed rectangle is written in fullscreen too, so the size and place to return to are not
// lost.
void storeWindow(eng::PreferencesStore& preferences, const eng::WindowPlacement& placement) {
    preferences.setInt(kWindowXKey, placement.windowed.x);
    preferences.setInt(kWindowYKey, placement.windowed.y);
    preferences.setInt(kWindowWidthKey, placement.windowed.width);
    preferences.setInt(kWindowHeightKey, placement.windowed.height);
    preferences.setInt(kWindowFullscreenKey, placement.fullscreen ? 1 : 0);
}

// Settles the size before the position, because whether the stored position is reachable depends
// on the size. A size from the command line overrides the stored size and fullscreen state, but
// the stored position still applies.
eng::WindowSettings restoreWindow(eng::WindowSettings requested, const StoredWindow& stored,
                                  const std::vector<eng::PixelRect>& usableAreas, bool sizeFromCommandLine) {
    eng::WindowSettings out = requested;
    // With no known display nothing can be checked, so the request goes back untouched, position
    // included.
    if (usableAreas.empty()) return out;

    if (stored.fullscreen && !sizeFromCommandLine) {
        const int value = *stored.fullscreen;
        if (value != 0 && value != 1)
            logOutOfRange(keyValue(kWindowFullscreenKey, value),
                          std::string("is neither 0 nor 1; read as ") + (value > 0 ? "1" : "0"));
        out.fullscreen = value > 0;
    }

    bool sizeRemembered = false;
    // Half a pair is ignored. The loop looks at both sides before deciding, so two bad values are
    // both logged, and one bad value drops both.
    if (stored.width && stored.height && !sizeFromCommandLine) {
        sizeRemembered = true;
        for (auto [key, value] : {std::pair{kWindowWidthKey, *stored.width}, std::pair{kWindowHeightKey, *stored.height}})
            if (value < kSmallestWindowSide) {
                logOutOfRange(keyValue(key, value), "is smaller than " + std::to_string(kSmallestWindowSide) +
                                                        "; the window opens at its default size");
                sizeRemembered = false;
            }
        if (sizeRemembered) {
            out.width = *stored.width;
            out.height = *stored.height;
        }
    }

    // Until a stored position picks another, the first area is the one the size is measured
    // against.
    const eng::PixelRect* home = &usableAreas.front();
    // From here on an empty position means centred; one in the request is not kept.
    out.position.reset();
    if (stored.x && stored.y) {
        const eng::PixelRect window{*stored.x, *stored.y, out.width, out.height};
        if (const eng::PixelRect* on = displayOf(window, usableAreas)) {
            out.position = eng::PixelPoint{window.x, window.y};
            home = on;
        } else {
            logOutOfRange(offDisplayKeys(window, usableAreas), "puts the window off every display; it is centred");
        }
    }

    if (out.width > home->width || out.height > home->height) {
        if (!sizeRemembered) {
            // The command line's or the default size: the window fits it to the display itself.
            out.position.reset();
            return out;
        }
        const eng::PixelRect fitted = eng::fitWindowToArea(out.width, out.height, *home, eng::WindowBorders{});
        const std::string room = std::to_string(home->width) + "x" + std::to_string(home->height);
        const std::string to = "; fitted to " + std::to_string(fitted.width) + "x" + std::to_string(fitted.height);
        if (out.width > home->width) logOutOfRange(keyValue(kWindowWidthKey, out.width), "is wider than the display's " + room + to);
        if (out.height > home->height) logOutOfRange(keyValue(kWindowHeightKey, out.height), "is taller than the display's " + room + to);
        // Assigned only after the messages above, which name the stored values.
        out.width = fitted.width;
        out.height = fitted.height;
        // A window without a position stays centred; only a remembered place is moved to the
        // fitted one.
        if (out.position) out.position = eng::PixelPoint{fitted.x, fitted.y};
    }
    return out;
}

void WindowMemory::observe(const std::optional<eng::WindowPlacement>& now, double realSeconds) {
    if (!now) return;
    if (now != latest_) {
        latest_ = now;
        // Each change restarts the wait, so dragging a window does not write on every frame: after
        // moves at 10.0 and 10.2 seconds the time counts from 10.2.
        changedAt_ = realSeconds;
    }
    // A window moved and put back within the wait equals what is stored, and nothing is written.
    if (latest_ != stored_ && realSeconds - changedAt_ >= kSettleSeconds) flush();
}

// Can also be called directly to write a placement that has not settled yet; without a new one it
// does nothing.
void WindowMemory::flush() {
    if (!latest_ || latest_ == stored_) return;
    storeWindow(preferences_, *latest_);
    stored_ = latest_;
}

} // namespace app
