/*
 * Checks that hex colour text becomes channels of byte / 255, with full alpha when none is given,
 * and that refused text leaves the output colour alone.
 */
#include <gtest/gtest.h>

#include "engine/core/color_text.h"

TEST(ColorText, ReadsRgbAndRgbaAndRefusesAnythingElse) {
    eng::Color c;
    ASSERT_TRUE(eng::parseHexColor("#ff8000", c));
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.g, 128.0f / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    ASSERT_TRUE(eng::parseHexColor("#00000080", c));
    EXPECT_NEAR(c.a, 128.0f / 255.0f, 1e-6);
    // Wrong lengths, a missing #, non-hex letters and a trailing space.
    for (const char* bad : {"", "#fff", "ff8000", "#ff80001", "#1g2233", "#zzzzzz", "#12345678 "}) {
        eng::Color untouched(0.5f);
        EXPECT_FALSE(eng::parseHexColor(bad, untouched)) << bad;
        EXPECT_EQ(untouched, eng::Color(0.5f)) << bad;
    }
}
