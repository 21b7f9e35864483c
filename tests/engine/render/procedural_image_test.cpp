/*
 * Checks generated pictures by sampling a few telling pixels instead of comparing whole reference
 * images. Noise and speckles are tested for repeatability and for dependence on the seed, and
 * noise also for range and seamless tiling. Shapes, gradients, stripes and blending are probed at
 * centres, edges and corners.
 */
#include "engine/render/procedural_image.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(ProceduralImage, GeneratorsAreDeterministicAndSeedsMatter) {
    // The two settings differ only in their last value, the seed.
    const FbmSettings a{4, 2.0f, 0.5f, 1}, b{4, 2.0f, 0.5f, 2};
    EXPECT_EQ(makeNoiseImage(32, 32, 4, a, Color(0, 0, 0, 1), Color(1)).bytes(),
              makeNoiseImage(32, 32, 4, a, Color(0, 0, 0, 1), Color(1)).bytes());
    EXPECT_NE(makeNoiseImage(32, 32, 4, a, Color(0, 0, 0, 1), Color(1)).bytes(),
              makeNoiseImage(32, 32, 4, b, Color(0, 0, 0, 1), Color(1)).bytes());

    Image s1(32, 32, Color(0, 0, 0, 1)), s2(32, 32, Color(0, 0, 0, 1)), s3(32, 32, Color(0, 0, 0, 1));
    addSpeckles(s1, SpeckleSettings{20, 1.0f, 2.0f, Color(1), 5});
    addSpeckles(s2, SpeckleSettings{20, 1.0f, 2.0f, Color(1), 5});
    addSpeckles(s3, SpeckleSettings{20, 1.0f, 2.0f, Color(1), 6});
    EXPECT_EQ(s1.bytes(), s2.bytes());
    EXPECT_NE(s1.bytes(), s3.bytes());
}

TEST(ProceduralImage, NoiseStaysInRangeVariesAndTilesWithItsPeriod) {
    // The extremes start the wrong way round, so the first samples replace them.
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 500; ++i) {
        const Vec2 p(i * 0.137f, i * 0.291f);
        const float v = fbm(p, FbmSettings{}, 0);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        // The offsets are whole multiples of the period 8, and -16 takes the early points below
        // zero, so wrapping is tested for negative coordinates too.
        EXPECT_NEAR(valueNoise(p, 3, 8), valueNoise(p + Vec2(8.0f, -16.0f), 3, 8), 1e-5f);
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_GT(highest - lowest, 0.3f);

    // The noise picture wraps: its left column continues from its right column.
    const Image tile = makeNoiseImage(64, 64, 4, FbmSettings{}, Color(0, 0, 0, 1), Color(1));
    int seamJump = 0, innerJump = 0;
    for (int y = 0; y < 64; ++y) {
        seamJump = std::max(seamJump, std::abs(tile.pixel(63, y).r - tile.pixel(0, y).r));
        innerJump = std::max(innerJump, std::abs(tile.pixel(31, y).r - tile.pixel(32, y).r));
    }
    // Columns 63 and 0 are neighbours once tiled, not copies, so they may differ as much as any
    // adjacent pair. Columns 31 and 32 give the measure, with 8 levels to spare.
    EXPECT_LE(seamJump, innerJump + 8);
}

TEST(ProceduralImage, CircleIsFilledInsideClearOutsideWithItsOutlineAtTheRim) {
    const Color fill(1, 0, 0, 1), outline(0, 0, 1, 1);
    const Image circle = makeCircle(64, fill, 4.0f, outline);
    EXPECT_EQ(circle.pixel(32, 32), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(circle.pixel(0, 0).a, 0);
    // Two pixels in from the top edge, so inside the outline, which is 4 pixels wide.
    EXPECT_EQ(circle.pixel(32, 2), (Rgba8{0, 0, 255, 255}));
}

TEST(ProceduralImage, RoundedRectCutsItsCornersOnly) {
    const Image rect = makeRoundedRect(80, 40, 12.0f, Color(0, 1, 0, 1));
    EXPECT_EQ(rect.pixel(0, 0).a, 0);
    EXPECT_EQ(rect.pixel(79, 39).a, 0);
    // The middles of the sides lie beyond the 12 pixel corner curves and must be fully opaque
    // right up to the border.
    EXPECT_EQ(rect.pixel(40, 0).a, 255);
    EXPECT_EQ(rect.pixel(0, 20).a, 255);
    EXPECT_EQ(rect.pixel(40, 20), (Rgba8{0, 255, 0, 255}));
}

TEST(ProceduralImage, LinearGradientRunsAlongItsAngle) {
    // Row 0 is the top, so at 90 degrees the end colour lands at y = 0. Over 100 rows one step is
    // about 2.6 levels, which leaves the limit of 10 some room at either end.
    const Image up = makeLinearGradient(8, 100, Color(0, 0, 0, 1), Color(1), 90.0f);
    EXPECT_LT(up.pixel(4, 99).r, 10); // bottom row: start colour
    EXPECT_GT(up.pixel(4, 0).r, 245); // top row: end colour
    EXPECT_EQ(up.pixel(0, 50), up.pixel(7, 50));
    const Image across = makeLinearGradient(100, 8, Color(0, 0, 0, 1), Color(1), 0.0f);
    EXPECT_LT(across.pixel(0, 4).r, 10);
    EXPECT_GT(across.pixel(99, 4).r, 245);
}

TEST(ProceduralImage, StripesAlternateEveryStripeWidth) {
    const Image stripes = makeStripes(64, 4, 8.0f, 0.0f, Color(1, 0, 0, 1), Color(0, 0, 1, 1));
    // Vertical bands 8 pixels wide: centres of neighbouring bands differ, bands two apart match.
    EXPECT_NE(stripes.pixel(4, 1), stripes.pixel(12, 1));
    EXPECT_EQ(stripes.pixel(4, 1), stripes.pixel(20, 1));
    EXPECT_EQ(stripes.pixel(12, 1), stripes.pixel(28, 1));
}

TEST(ProceduralImage, BlendOntoComposesOverAndClipsAtTheEdges) {
    Image base(4, 4, Color(0, 0, 1, 1));
    Image top(2, 2, Color(1, 0, 0, 0.5f));
    // At offset (3, -1) only the top image's pixel (0, 1) lands on the base, at (3, 0). The other
    // three fall outside and must be dropped.
    blendOnto(base, top, 3, -1);
    const Rgba8 mixed = base.pixel(3, 0);
    // Half of 255 is 127.5, so rounding either way is accepted.
    EXPECT_NEAR(mixed.r, 128, 1);
    EXPECT_NEAR(mixed.b, 128, 1);
    EXPECT_EQ(mixed.a, 255);
    EXPECT_EQ(base.pixel(2, 0), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(base.pixel(3, 1), (Rgba8{0, 0, 255, 255}));
}

} // namespace
} // namespace eng
