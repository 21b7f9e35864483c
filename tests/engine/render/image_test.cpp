/*
 * Runs images through PNG encoding and decoding, row flipping and out-of-range pixel access,
 * checking results through the public calls. Files go to the system's temporary directory under a
 * common name prefix. The failure cases keep a LogCapture alive around the calls, so the number of
 * logged errors is checked along with the return value.
 */
#include "engine/render/image.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"

namespace eng {
namespace {

std::string tempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("drill_render_") + name)).string();
}

TEST(Image, PngRoundTripKeepsEveryPixelIncludingAlpha) {
    Image image(7, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Each channel has its own formula, so swapped channels, rows or columns would show.
            // The extremes are 6 * 30 = 180, 4 * 50 = 200, 6 * 4 = 24 and 255 - 120 = 135, so no
            // cast wraps.
            image.setPixel(x, y,
                           Rgba8{static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(y * 50),
                                 static_cast<std::uint8_t>(x * y), static_cast<std::uint8_t>(255 - x * 20)});
        }
    }
    const std::string path = tempPath("roundtrip.png");
    ASSERT_TRUE(image.writePng(path));
    const auto loaded = Image::loadPng(path);
    // Removed before the assertion, because a failing ASSERT_TRUE leaves the test at once and the
    // file would stay behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->width(), 7);
    EXPECT_EQ(loaded->height(), 5);
    EXPECT_EQ(loaded->bytes(), image.bytes());
}

TEST(Image, LoadingAMissingOrBrokenFileLogsAnError) {
    LogCapture log;
    EXPECT_FALSE(Image::loadPng(tempPath("does_not_exist.png")).has_value());
    const std::vector<std::uint8_t> garbage{1, 2, 3, 4, 5};
    EXPECT_FALSE(Image::decode(garbage).has_value());
    EXPECT_EQ(log.count(LogLevel::Error), 2);
}

TEST(Image, WritingAnEmptyImageOrToABadPathFails) {
    LogCapture log;
    EXPECT_FALSE(Image().writePng(tempPath("empty.png")));
    EXPECT_FALSE(Image(2, 2).writePng("/nonexistent-dir/x.png"));
    EXPECT_EQ(log.count(LogLevel::Error), 2);
}

TEST(Image, FlipVerticallySwapsRows) {
    Image image(1, 3);
    image.setPixel(0, 0, Rgba8{1, 0, 0, 0});
    image.setPixel(0, 2, Rgba8{3, 0, 0, 0});
    image.flipVertically();
    EXPECT_EQ(image.pixel(0, 0).r, 3);
    EXPECT_EQ(image.pixel(0, 2).r, 1);
}

TEST(Image, OutOfRangeAccessIsIgnored) {
    Image image(2, 2, Color(1.0f));
    image.setPixel(-1, 0, Rgba8{});
    // (2, 2) is one past the last valid index on both axes.
    image.setPixel(2, 2, Rgba8{});
    EXPECT_EQ(image.pixel(5, 5), Rgba8{});
    EXPECT_EQ(image.pixel(1, 1), (Rgba8{255, 255, 255, 255}));
}

} // namespace
} // namespace eng
