// The parts' pictures must tell kind and level apart at a glance; these checks
// measure what a player sees: silhouette, colour and how much of the square is filled.
#include <gtest/gtest.h>

#include <cmath>

#include "game/workshop_art/PartLook.h"
#include "game/workshop_art/PartPictures.h"

namespace {

using game::art::PartKind;

// Draws parts at 96 by 96 pixels and turns the pictures into numbers that can be compared. measure
// gives the filled share and mean colour of one picture, silhouetteDifference sets the opacity
// masks of two against each other, and the glow and ghost tests compare pixels directly. The two
// PartLooks tests draw nothing and check the name lookup and the level limits. The tests share
// only constants, so their order does not matter.
constexpr int kSize = 96;
const PartKind kKinds[] = {PartKind::Drill, PartKind::Grinder, PartKind::Magnet, PartKind::Propeller};

struct Stats {
    double covered = 0; // fraction of pixels more than half opaque
    // Channels run from 0 to 1; stays at its starting value when no pixel is covered.
    eng::Color meanColour{0.0f}; // mean colour of the covered pixels
};

Stats measure(const eng::Image& image) {
    Stats s;
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            eng::Rgba8 p = image.pixel(x, y);
            // Faint pixels are left out of the sums too, so the background and soft edges do not
            // pull the mean colour.
            if (p.a < 128) continue;
            ++n;
            r += p.r;
            g += p.g;
            b += p.b;
        }
    s.covered = static_cast<double>(n) / (image.width() * image.height());
    // Guards the division by n. Channel sums are scaled from 0..255 to 0..1: a sum of 510 over 4
    // pixels gives 127.5, then 0.5.
    if (n > 0)
        s.meanColour = eng::Color(static_cast<float>(r / n / 255), static_cast<float>(g / n / 255),
                                  static_cast<float>(b / n / 255), 1.0f);
    return s;
}

// Pixels whose opacity differs by more than half, as a fraction of the picture.
double silhouetteDifference(const eng::Image& a, const eng::Image& b) {
    // b is read at a's coordinates, so both pictures must have the same size.
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differ += (a.pixel(x, y).a >= 128) != (b.pixel(x, y).a >= 128);
    return static_cast<double>(differ) / (a.width() * a.height());
}

TEST(PartPictures, EveryPartFillsAFairShareOfItsSquareAndLeavesTheCornersClear) {
    for (PartKind kind : kKinds)
        for (int level = 0; level < game::art::kPartLevels; ++level)
            for (bool super : {false, true}) {
                eng::Image image = game::art::makePartImage(kind, level, super, kSize);
                ASSERT_EQ(image.width(), kSize);
                Stats s = measure(image);
                SCOPED_TRACE(::testing::Message()
                             << "kind " << static_cast<int>(kind) << " level " << level << (super ? " super" : ""));
                EXPECT_GT(s.covered, 0.15);
                EXPECT_LT(s.covered, 0.9);
                EXPECT_LT(image.pixel(0, 0).a, 64) << "the picture is a shape, not a tile";
            }
}

TEST(PartPictures, TheFourKindsHaveDifferentSilhouettes) {
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = i + 1; j < 4; ++j) {
            eng::Image a = game::art::makePartImage(kKinds[i], 0, false, kSize);
            eng::Image b = game::art::makePartImage(kKinds[j], 0, false, kSize);
            // Of 9216 pixels, at least 1106 must be opaque in one picture and not in the other.
            EXPECT_GT(silhouetteDifference(a, b), 0.12) << i << " vs " << j;
        }
}

TEST(PartPictures, HigherLevelsAreLargerAndChangeColour) {
    for (PartKind kind : kKinds) {
        Stats previous = measure(game::art::makePartImage(kind, 0, false, kSize));
        for (int level = 1; level < game::art::kPartLevels; ++level) {
            Stats s = measure(game::art::makePartImage(kind, level, false, kSize));
            SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(kind) << " level " << level);
            // The 2% slack is per step, against the level just below. Four such losses in a row
            // would pass here and leave about 92% of the area, which is why the first and last
            // levels are also compared after the loop.
            EXPECT_GT(s.covered, previous.covered * 0.98) << "a level never shrinks the part";
            // Distance in RGB without alpha; a change in one channel alone must exceed 0.05, about
            // 13 of 255.
            float colourStep = glm::length(glm::vec3(s.meanColour) - glm::vec3(previous.meanColour));
            EXPECT_GT(colourStep, 0.05f) << "each level has its own metal";
            previous = s;
        }
        Stats first = measure(game::art::makePartImage(kind, 0, false, kSize));
        Stats last = measure(game::art::makePartImage(kind, 4, false, kSize));
        EXPECT_GT(last.covered, first.covered * 1.1) << "the top level is clearly bigger";
    }
}

TEST(PartPictures, ASuperPartGlowsBeyondTheOrdinaryOne) {
    for (PartKind kind : kKinds)
        for (int level : {0, 4}) {
            eng::Image plain = game::art::makePartImage(kind, level, false, kSize);
            eng::Image super = game::art::makePartImage(kind, level, true, kSize);
            // Counts pixels nearly clear in the plain picture but visible in the super one. The
            // gap between 8 and 40 keeps slight edge differences from counting as glow.
            int haloPixels = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) haloPixels += plain.pixel(x, y).a < 8 && super.pixel(x, y).a > 40;
            // The integer division gives 184, so at least 185 halo pixels are needed.
            EXPECT_GT(haloPixels, kSize * kSize / 50) << "kind " << static_cast<int>(kind) << " level " << level;
        }
}

TEST(PartPictures, AGhostKeepsTheShapeButIsSeeThroughAndPale) {
    eng::Image picture = game::art::makePartImage(PartKind::Magnet, 0, false, kSize);
    eng::Image ghost = game::art::makeGhostImage(picture);
    // Every seventh pixel from 0 to 91 is sampled, 14 per axis and 196 in all.
    for (int y = 0; y < kSize; y += 7)
        for (int x = 0; x < kSize; x += 7) {
            eng::Rgba8 p = picture.pixel(x, y), g = ghost.pixel(x, y);
            EXPECT_LE(g.a, p.a);
            if (p.a == 255) {
                EXPECT_LT(g.a, 200);
                // Compares the sum of the channels, so one channel may drop if the others make up
                // for it.
                EXPECT_GE(g.r + g.g + g.b, p.r + p.g + p.b) << "paler, never darker";
            }
        }
}

TEST(PartLooks, PartNamesOfTheShopMapToKindsAndNothingElseDoes) {
    struct Case {
        const char* name;
        bool known;
        PartKind kind;
    };
    // The accepted spelling is "Propeler" with one l, though the enumerator has two; matching is
    // also case-sensitive.
    const Case cases[] = {{"Drill", true, PartKind::Drill},      {"Grinder", true, PartKind::Grinder},
                          {"Magnet", true, PartKind::Magnet},    {"Propeler", true, PartKind::Propeller},
                          {"Propeller", false, PartKind::Drill}, {"drill", false, PartKind::Drill},
                          {"", false, PartKind::Drill}};
    for (const Case& c : cases) {
        PartKind kind = PartKind::Drill;
        EXPECT_EQ(game::art::partKindFromName(c.name, kind), c.known) << c.name;
        // For a rejected name only the return value is checked, not what is left in kind.
        if (c.known) {
            EXPECT_EQ(kind, c.kind) << c.name;
        }
    }
}

TEST(PartLooks, LevelsOutsideTheRangeLookLikeTheNearestLevel) {
    // Levels are clamped at both ends: -3 looks like 0 and 9 looks like 4.
    EXPECT_EQ(game::art::partLook(-3, false).metal, game::art::partLook(0, false).metal);
    EXPECT_EQ(game::art::partLook(9, true).metal, game::art::partLook(4, true).metal);
    EXPECT_FLOAT_EQ(game::art::partLook(9, true).size, game::art::partLook(4, true).size);
}

} // namespace
