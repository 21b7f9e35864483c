/*
 * Draws each debris kind at 64 by 64 pixels and reduces it to a count of opaque pixels and their
 * mean colour. The count shows that the lump fills a fair share of the picture without filling it
 * up, and the means are compared pair by pair to prove that the kinds can be told apart.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "game/run/DebrisPictures.h"

using game::DebrisKind;

namespace {

struct Coverage {
    int opaque = 0;
    eng::Color mean{0.0f};
};

Coverage coverageOf(const eng::Image& image) {
    Coverage c;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const eng::Color p = eng::toColor(image.pixel(x, y));
            // Mostly transparent pixels are left out so that faded edges don't pull the mean away
            // from the lump's own colour.
            if (p.a < 0.5f) continue;
            ++c.opaque;
            c.mean += p;
        }
    // An image without opaque pixels keeps a zero mean instead of dividing by zero.
    if (c.opaque > 0) c.mean /= static_cast<float>(c.opaque);
    return c;
}

TEST(DebrisPictures, EachKindIsALumpWithRoomAroundItInAColourOfItsOwn) {
    const std::array<DebrisKind, 4> kinds = {DebrisKind::Sand, DebrisKind::Rock, DebrisKind::Silver, DebrisKind::Gold};
    std::array<Coverage, 4> looks;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const eng::Image image = game::makeDebrisImage(kinds[i], 64);
        ASSERT_EQ(image.width(), 64);
        ASSERT_EQ(image.height(), 64);
        looks[i] = coverageOf(image);
        const float share = static_cast<float>(looks[i].opaque) / (64.0f * 64.0f);
        EXPECT_GT(share, 0.25f) << "kind " << i;
        EXPECT_LT(share, 0.85f) << "kind " << i << ": the corners stay clear";
        EXPECT_EQ(image.pixel(0, 0).a, 0);
    }
    for (size_t a = 0; a < looks.size(); ++a)
        for (size_t b = a + 1; b < looks.size(); ++b) {
            // The channel differences are summed without sign, so a pair may differ in hue alone:
            // red up 0.1 and blue down 0.1 gives 0.2 and passes.
            const eng::Color d = looks[a].mean - looks[b].mean;
            EXPECT_GT(std::abs(d.r) + std::abs(d.g) + std::abs(d.b), 0.15f) << "kinds " << a << " and " << b;
        }
    // Gold reads warm, silver cool.
    EXPECT_GT(looks[3].mean.r, looks[3].mean.b + 0.3f);
    EXPECT_GT(looks[2].mean.b, looks[2].mean.r);
}

} // namespace
