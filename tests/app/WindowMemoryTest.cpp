// The remembered window: what opens from the stored values on today's displays,
// and when a changed placement is written back.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/WindowMemory.h"
#include "engine/core/log.h"
#include "engine/storage/preferences_store.h"

namespace {

using eng::PixelPoint;
using eng::PixelRect;

// A 1920x1080 display with a 40-pixel task bar, and a second one to its right.
const PixelRect kLeft{0, 0, 1920, 1040};
// Covers columns 1920 to 3199 and rows 0 to 999. A window at 2100, 960 would show just 40 rows
// here and is turned away, while one at 1700, 100 still shows 220 columns of the first display and
// is kept.
const PixelRect kRight{1920, 0, 1280, 1000};

// An empty position means that no place is restored, which is separate from the size: a window can
// keep its stored size and lose its place.
struct Expect {
    int width, height;
    std::optional<PixelPoint> position;
    bool fullscreen;
};

// The rows fill StoredWindow by position: x, y, width, height, fullscreen. A value left out or
// given as nullopt counts as not stored.
struct Case {
    const char* what;
    app::StoredWindow stored;
    std::vector<PixelRect> displays;
    bool sizeFromCommandLine;
    Expect expect;
    std::vector<std::string> errorsNaming; // one error line per entry, naming these
};

TEST(RestoreWindow, FromStoredValuesAndTheDisplaysThere) {
    const std::vector<PixelRect> both{kLeft, kRight};
    // A window too big is scaled with its proportions kept. 500 x 1600 on the second display
    // shrinks by 1000/1600 to 312.5, rounded to 313, by 1000, and centring gives x = 1920 + (1280
    // - 313) / 2 = 2403. 4000 x 3000 on the first is limited by its height: 1040/3000 makes the
    // width 1387.
    const Case cases[] = {
        {"nothing stored: the requested window", {}, both, false, {540, 960, std::nullopt, false}, {}},
        {"a valid place and size come back", {100, 50, 600, 900, 0}, both, false, {600, 900, PixelPoint{100, 50}, false}, {}},
        {"a place on the second display is kept", {2000, 20, 500, 800, 0}, both, false, {500, 800, PixelPoint{2000, 20}, false}, {}},
        {"fullscreen comes back", {100, 50, 600, 900, 1}, both, false, {600, 900, PixelPoint{100, 50}, true}, {}},
        {"half off the edge is still reachable", {1700, 100, 600, 900, 0}, {kLeft}, false, {600, 900, PixelPoint{1700, 100}, false}, {}},
        {"right of every display", {5000, 50, 600, 900, 0}, both, false, {600, 900, std::nullopt, false}, {"WindowX = 5000"}},
        {"above every display", {100, -3000, 600, 900, 0}, both, false, {600, 900, std::nullopt, false}, {"WindowY = -3000"}},
        {"over the first display's rows and the second's columns: both coordinates", {2100, 960, 600, 900, 0}, both, false, {600, 900, std::nullopt, false}, {"WindowX = 2100, WindowY = 960"}},
        {"extreme coordinates do not overflow", {INT_MAX, INT_MIN, 600, 900, 0}, both, false, {600, 900, std::nullopt, false}, {"WindowX"}},
        {"taller than its display: fitted and centred there", {2000, 0, 500, 1600, 0}, both, false, {313, 1000, PixelPoint{2403, 0}, false}, {"WindowHeight = 1600"}},
        {"too big without a place: fitted to the first display", {std::nullopt, std::nullopt, 4000, 3000, 0}, both, false, {1387, 1040, std::nullopt, false}, {"WindowWidth = 4000", "WindowHeight = 3000"}},
        {"too small a side: the default size", {100, 50, 10, 900, 0}, both, false, {540, 960, PixelPoint{100, 50}, false}, {"WindowWidth = 10"}},
        {"a width without a height is no size", {100, 50, 700, std::nullopt, 0}, both, false, {540, 960, PixelPoint{100, 50}, false}, {}},
        {"a fullscreen flag out of range reads as on", {100, 50, 600, 900, 7}, both, false, {600, 900, PixelPoint{100, 50}, true}, {"WindowFullscreen = 7"}},
        {"a negative fullscreen flag reads as off", {100, 50, 600, 900, -2}, both, false, {600, 900, PixelPoint{100, 50}, false}, {"WindowFullscreen = -2"}},
        {"the command line's size wins over size and fullscreen", {100, 50, 600, 900, 1}, both, true, {540, 960, PixelPoint{100, 50}, false}, {}},
        {"no displays (no screen): nothing restored", {100, 50, 600, 900, 1}, {}, false, {540, 960, std::nullopt, false}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each row, so the count below covers that row's errors alone.
        eng::LogCapture log;
        eng::WindowSettings requested; // 540 x 960
        const eng::WindowSettings got = app::restoreWindow(requested, c.stored, c.displays, c.sizeFromCommandLine);
        EXPECT_EQ(got.width, c.expect.width);
        EXPECT_EQ(got.height, c.expect.height);
        EXPECT_EQ(got.position, c.expect.position);
        EXPECT_EQ(got.fullscreen, c.expect.fullscreen);
        // The exact count also catches an error line no row asked for. A mismatch ends the whole
        // test, so the rows after it do not run.
        ASSERT_EQ(log.count(eng::LogLevel::Error), static_cast<int>(c.errorsNaming.size()));
        for (const std::string& named : c.errorsNaming) {
            bool found = false;
            for (const eng::LogLine& line : log.lines())
                found = found || (line.level == eng::LogLevel::Error && line.text.find(named) != std::string::npos);
            EXPECT_TRUE(found) << named;
        }
    }
}

TEST(RestoreWindow, WhatIsStoredIsWhatIsRead) {
    auto preferences = eng::PreferencesStore::inMemory();
    EXPECT_FALSE(app::readStoredWindow(preferences).width.has_value()) << "nothing before the first store";
    // The negative x is deliberate: a window may start left of the origin, and the sign has to
    // survive the round trip.
    app::storeWindow(preferences, eng::WindowPlacement{PixelRect{-20, 30, 700, 800}, true});
    const app::StoredWindow stored = app::readStoredWindow(preferences);
    EXPECT_EQ(stored.x, -20);
    EXPECT_EQ(stored.y, 30);
    EXPECT_EQ(stored.width, 700);
    EXPECT_EQ(stored.height, 800);
    EXPECT_EQ(stored.fullscreen, 1);
}

// Time is passed in with each observation, so the test needs no waiting. Reads fall back to -1,
// which none of the stored values here equals, so -1 means nothing has been written.
TEST(WindowMemory, AChangeIsStoredOnceTheWindowHoldsStillAndAtQuit) {
    auto preferences = eng::PreferencesStore::inMemory();
    app::WindowMemory memory(preferences);
    const eng::WindowPlacement first{PixelRect{10, 10, 540, 960}, false};
    const eng::WindowPlacement dragged{PixelRect{300, 10, 540, 960}, false};
    const eng::WindowPlacement full{PixelRect{300, 10, 540, 960}, true};
    auto storedX = [&] { return preferences.getInt(app::kWindowXKey, -1); };

    memory.observe(first, 0.0);
    EXPECT_EQ(storedX(), -1) << "not at once";
    // The same place has been seen for half a second, which is too short; at 1.0 the full second
    // is reached.
    memory.observe(first, 0.5);
    EXPECT_EQ(storedX(), -1);
    memory.observe(first, 1.0);
    EXPECT_EQ(storedX(), 10) << "held still for a second";

    // Being dragged: a new place every frame, none stored until it rests.
    for (int i = 0; i < 30; ++i) memory.observe(eng::WindowPlacement{PixelRect{10 + i * 10, 10, 540, 960}, false}, 1.0 + i * 0.1);
    EXPECT_EQ(storedX(), 10);
    // The loop's last step, i = 29, was already at x = 300 at time 3.9, the same place as here.
    // Each new place restarts the wait, so at 4.0 the window has rested for 0.1 second and at 5.0
    // for 1.1, enough to store it.
    memory.observe(dragged, 4.0);
    memory.observe(dragged, 5.0);
    EXPECT_EQ(storedX(), 300);

    memory.observe(full, 5.1);
    memory.observe(std::nullopt, 5.2); // a frame without a placement changes nothing
    // Still the 0 stored along with the earlier placement, as fullscreen has been seen for just a
    // moment.
    EXPECT_EQ(preferences.getInt(app::kWindowFullscreenKey, -1), 0);
    // Writes the waiting change without the second of rest. It also shows that the frame without a
    // placement did not drop that change.
    memory.flush(); // quitting right after F11
    EXPECT_EQ(preferences.getInt(app::kWindowFullscreenKey, -1), 1);
}

} // namespace
