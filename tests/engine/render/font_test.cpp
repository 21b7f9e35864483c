/*
 * Checks text measuring, rasterizing and the cache of finished texts with the real installed
 * fonts. Sizes are compared with one another, not with fixed pixel counts, which would depend on
 * the font file. Each fixture test gets its own FontLibrary; the missing-file test does without
 * the fixture, as it needs no installed font.
 */
#include "engine/render/font.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/render/text_raster_cache.h"

namespace eng {
namespace {

class FontTest : public testing::Test {
protected:
    void SetUp() override {
        for (FontRole role : {FontRole::Heading, FontRole::Body}) {
            // The game ships with these fonts (scripts/setup-deps installs them): a
            // missing one is a broken setup, not a reason to skip.
            ASSERT_TRUE(std::filesystem::exists(FontLibrary::defaultPath(role)))
                << "font not installed: " << FontLibrary::defaultPath(role) << " (run scripts/setup-deps)";
        }
    }
    FontLibrary fonts;
};

TEST_F(FontTest, MeasuresGrowWithTextAndSize) {
    const float small = fonts.textWidth("Money", FontRole::Heading, 20.0f, false);
    EXPECT_GT(small, 0.0f);
    EXPECT_GT(fonts.textWidth("Money Money", FontRole::Heading, 20.0f, false), small * 1.8f);
    // Exact doubling is not asked for: the slack leaves room for rounding at each size.
    EXPECT_NEAR(fonts.textWidth("Money", FontRole::Heading, 40.0f, false), small * 2.0f, small * 0.2f);
    EXPECT_GT(fonts.lineHeight(FontRole::Body, 30.0f, false), fonts.ascent(FontRole::Body, 30.0f, false));
}

TEST_F(FontTest, RasterizedTextIsWhiteCoverageOfTheMeasuredWidth) {
    Font* font = fonts.font(FontRole::Body);
    ASSERT_NE(font, nullptr);
    const auto image = font->rasterize("Drill", 32.0f);
    ASSERT_TRUE(image.has_value());
    EXPECT_NEAR(static_cast<float>(image->width()), font->textWidth("Drill", 32.0f), 2.0f);
    int covered = 0;
    for (int y = 0; y < image->height(); ++y) {
        for (int x = 0; x < image->width(); ++x) {
            const Rgba8 p = image->pixel(x, y);
            // Faintly covered edge pixels are left out of the colour check.
            if (p.a > 128) {
                ++covered;
                EXPECT_EQ(p.r, 255);
            }
        }
    }
    // Without this, an empty image would pass the loop above with nothing checked.
    EXPECT_GT(covered, 50);
    const auto outlined = font->rasterize("Drill", 32.0f, false, 3);
    ASSERT_TRUE(outlined.has_value());
    EXPECT_GE(outlined->width(), image->width() + 4) << "the outline grows the text on both sides";
}

TEST_F(FontTest, TextCacheRasterizesEachKeyOnceAndEvictsTheOldest) {
    TextRasterCache cache(fonts, 2);
    const TextureRef a = cache.get("100", FontRole::Heading, 30.0f, false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache.get("100", FontRole::Heading, 30.0f, false), a);
    EXPECT_NE(cache.get("100", FontRole::Heading, 31.0f, false), a) << "size is part of the key";
    EXPECT_EQ(cache.rasterizations(), 2u);
    // The entry at size 30 is the oldest both by creation and by last use, so this does not tell
    // the two rules apart.
    cache.get("200", FontRole::Heading, 30.0f, false); // evicts "100" at 30
    EXPECT_EQ(cache.size(), 2u);
    // Holding on to the first texture keeps its address taken, so a newly made one must compare
    // unequal. The four rasterizations are 30, 31, "200" and 30 again.
    EXPECT_NE(cache.get("100", FontRole::Heading, 30.0f, false), a);
    EXPECT_EQ(cache.rasterizations(), 4u);
    EXPECT_EQ(cache.get("", FontRole::Body, 30.0f, false), nullptr);
}

TEST(FontLibrary, MissingFontFileIsAClearError) {
    FontLibrary fonts;
    // The capture must exist before setFont runs, or the error would go past it.
    LogCapture log;
    EXPECT_FALSE(fonts.setFont(FontRole::Heading, "/nonexistent/Missing.ttf"));
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_NE(log.lines()[0].text.find("/nonexistent/Missing.ttf"), std::string::npos);
}

} // namespace
} // namespace eng
