#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/window_fit.h"

namespace eng {

std::ostream& operator<<(std::ostream& out, const PixelRect& r) {
    return out << r.width << "x" << r.height << " at " << r.x << "," << r.y;
}

namespace {

struct FitCase {
    std::string name;
    int requestedWidth;
    int requestedHeight;
    PixelRect usable;
    WindowBorders borders;
    PixelRect expected;
};

TEST(WindowFit, PlacesTheFirstWindowInsideTheUsableArea) {
    const std::vector<FitCase> cases = {
        // The portrait default on a 1366x768 laptop with a 28 px panel: the height
        // left after the title bar decides, the width follows the 9:16 shape.
        {"portrait on a small laptop", 540, 960, {0, 0, 1366, 740}, {32, 0, 0, 0}, {484, 32, 398, 708}},
        {"portrait on a full HD screen fits as asked",
         540,
         960,
         {0, 0, 1920, 1040},
         {37, 1, 1, 1},
         {690, 58, 540, 960}},
        {"landscape wider than the screen shrinks by its width",
         1600,
         900,
         {0, 0, 1280, 984},
         {0, 0, 0, 0},
         {0, 132, 1280, 720}},
        {"a second screen with a panel on its left",
         540,
         960,
         {1968, 0, 1872, 1080},
         {30, 0, 0, 0},
         {2634, 75, 540, 960}},
        {"exactly the room left", 400, 300, {10, 20, 400, 332}, {32, 0, 0, 0}, {10, 52, 400, 300}},
        {"a tiny screen still gets the shape", 540, 960, {0, 0, 320, 240}, {32, 0, 0, 0}, {101, 32, 117, 208}},
        {"borders on every side count", 1000, 1000, {0, 0, 1000, 1000}, {30, 5, 5, 5}, {17, 30, 965, 965}},
        {"no room at all keeps the asked size", 540, 960, {0, 0, 0, 0}, {32, 0, 0, 0}, {0, 32, 540, 960}},
    };
    for (const FitCase& c : cases) {
        EXPECT_EQ(fitWindowToArea(c.requestedWidth, c.requestedHeight, c.usable, c.borders), c.expected) << c.name;
    }
}

// Over many screens and sizes: the window with its borders stays inside the
// usable area, never grows, and keeps its shape to within the last pixel.
TEST(WindowFit, NeverLeavesTheAreaNorGrowsNorChangesShape) {
    const std::vector<PixelRect> screens = {{0, 0, 1366, 740}, {0, 27, 1920, 1053}, {-1280, 0, 1280, 1024},
                                            {0, 0, 800, 600},  {64, 0, 2496, 1440}, {0, 0, 360, 640}};
    const std::vector<std::pair<int, int>> sizes = {{540, 960},  {1080, 1920}, {1920, 1080}, {640, 480},
                                                    {333, 2000}, {2000, 333},  {100, 100}};
    const WindowBorders borders{37, 2, 3, 4};
    for (const PixelRect& screen : screens) {
        for (auto [w, h] : sizes) {
            const PixelRect fit = fitWindowToArea(w, h, screen, borders);
            const std::string where = std::to_string(w) + "x" + std::to_string(h) + " on " +
                std::to_string(screen.width) + "x" + std::to_string(screen.height);
            EXPECT_GE(fit.x - borders.left, screen.x) << where;
            EXPECT_GE(fit.y - borders.top, screen.y) << where;
            EXPECT_LE(fit.x + fit.width + borders.right, screen.x + screen.width) << where;
            EXPECT_LE(fit.y + fit.height + borders.bottom, screen.y + screen.height) << where;
            EXPECT_LE(fit.width, w) << where;
            EXPECT_LE(fit.height, h) << where;
            // Rounding one side to whole pixels moves the shape by at most half a pixel there.
            const double expectedWidth = static_cast<double>(fit.height) * w / h;
            const double expectedHeight = static_cast<double>(fit.width) * h / w;
            EXPECT_TRUE(std::abs(fit.width - expectedWidth) <= 0.5 || std::abs(fit.height - expectedHeight) <= 0.5)
                << where << " became " << fit.width << "x" << fit.height;
        }
    }
}

} // namespace
} // namespace eng
