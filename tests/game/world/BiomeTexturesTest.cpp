/*
 * Checks generated biome pictures by measuring them rather than by comparing them with stored
 * images. A picture is made in memory and reduced to a number: the ratio of wrap-around steps to
 * inner steps for tiling, or the distance between mean colours for telling biomes apart. The asset
 * names are checked separately by exact lookup. The order of the two tables matters, because the
 * colour test turns positions in them into biome numbers.
 */
#include "game/world/BiomeTextures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace game;

namespace {

struct Mean {
    double r = 0, g = 0, b = 0;
    // Straight-line distance in RGB. Channels that all differ by 24 give about 41.6 and pass the
    // limit of 40 used below; a difference of 23 in each gives about 39.8 and fails.
    double distance(const Mean& o) const {
        return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b));
    }
};

// Averages red, green and blue over four-byte pixels and skips the fourth byte. The image must not
// be empty, or n is zero and the divisions give NaN.
Mean meanColour(const eng::Image& image) {
    Mean m;
    const auto& bytes = image.bytes();
    double n = static_cast<double>(bytes.size() / 4);
    for (size_t i = 0; i < bytes.size(); i += 4) m.r += bytes[i], m.g += bytes[i + 1], m.b += bytes[i + 2];
    m.r /= n, m.g /= n, m.b /= n;
    return m;
}

double pixelStep(const eng::Image& image, int x0, int y0, int x1, int y1) {
    eng::Rgba8 a = image.pixel(x0, y0), b = image.pixel(x1, y1);
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// How much a picture jumps across its wrap-around seams, against how much it
// changes between neighbouring pixels inside: a seamless picture wraps as
// smoothly as it runs.
double seamRatio(const eng::Image& image) {
    int w = image.width(), h = image.height();
    double seam = 0, inside = 0;
    // Each pass adds one seam pair and one middle pair, so both sums end up with w + h steps and
    // can be divided directly. At a width of 128 the seam pair is columns 127 and 0, the inner
    // pair 63 and 64.
    for (int y = 0; y < h; ++y)
        seam += pixelStep(image, w - 1, y, 0, y), inside += pixelStep(image, w / 2 - 1, y, w / 2, y);
    for (int x = 0; x < w; ++x)
        seam += pixelStep(image, x, h - 1, x, 0), inside += pixelStep(image, x, h / 2 - 1, x, h / 2);
    // A flat picture has no inner steps at all; the floor of 1 keeps the division defined.
    return seam / std::max(inside, 1.0);
}

// The two grounds of a biome must stay next to each other and follow the order of kBiomes without
// Grass, since the colour test walks this table in steps of two: index 2 is reported as biome 2 /
// 2 + 1 = 2, Beach.
const BiomeGround kGrounds[] = {BiomeGround::Snow, BiomeGround::Ice,    BiomeGround::BeachSand, BiomeGround::Sandstone,
                                BiomeGround::Ash,  BiomeGround::Basalt, BiomeGround::AlienSoil, BiomeGround::AlienRock};
const Biome kBiomes[] = {Biome::Grass, Biome::Ice, Biome::Beach, Biome::Volcanic, Biome::Alien};

TEST(BiomeTextures, GroundAndCaveWallsTileWithoutASeam) {
    for (BiomeGround g : kGrounds) {
        eng::Image image = makeBiomeGroundImage(g, 128);
        ASSERT_EQ(image.width(), 128);
        EXPECT_LT(seamRatio(image), 2.0) << "ground " << static_cast<int>(g);
    }
    for (Biome b : kBiomes) EXPECT_LT(seamRatio(makeCaveWallImage(b, 128)), 2.0) << "cave wall " << static_cast<int>(b);
}

TEST(BiomeTextures, EachBiomeLooksApartFromEveryOther) {
    // Mean colours at least this far apart (0..255 per channel): told apart at a glance.
    const double kApart = 40.0;
    std::vector<Mean> grounds, walls, banners;
    for (BiomeGround g : kGrounds) grounds.push_back(meanColour(makeBiomeGroundImage(g, 64)));
    for (Biome b : kBiomes) {
        walls.push_back(meanColour(makeCaveWallImage(b, 64)));
        banners.push_back(meanColour(makeStageBannerImage(b, 64)));
    }
    // The two grounds of a biome (its soft and its hard block) count together.
    for (size_t a = 0; a < grounds.size(); a += 2)
        for (size_t b = a + 2; b < grounds.size(); b += 2)
            EXPECT_GT(std::max(grounds[a].distance(grounds[b]), grounds[a + 1].distance(grounds[b + 1])), kApart)
                << "grounds of biomes " << a / 2 + 1 << " and " << b / 2 + 1;
    for (size_t a = 0; a < walls.size(); ++a)
        for (size_t b = a + 1; b < walls.size(); ++b) {
            EXPECT_GT(walls[a].distance(walls[b]), kApart) << "cave walls " << a << " and " << b;
            EXPECT_GT(banners[a].distance(banners[b]), kApart) << "banners " << a << " and " << b;
        }
}

// The lookup is case-sensitive, and unknown or empty text gives nullopt instead of falling back to
// some biome.
TEST(BiomeTextures, NamesAsTheAssetDefinitionsWriteThem) {
    EXPECT_EQ(biomeNamed("volcanic"), Biome::Volcanic);
    EXPECT_EQ(biomeNamed("alien"), Biome::Alien);
    EXPECT_EQ(biomeNamed("Volcanic"), std::nullopt);
    EXPECT_EQ(biomeNamed(""), std::nullopt);
    EXPECT_EQ(biomeGroundNamed("beach_sand"), BiomeGround::BeachSand);
    EXPECT_EQ(biomeGroundNamed("alien_rock"), BiomeGround::AlienRock);
    EXPECT_EQ(biomeGroundNamed("lava"), std::nullopt);
}

} // namespace
